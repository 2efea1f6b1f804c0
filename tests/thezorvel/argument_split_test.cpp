// An entry's arguments as the program receives them: split where a user
// expects, quotes grouping, nothing interpreted.
#include "thezorvel/engine/argument_split.h"

#include <gtest/gtest.h>

using thezorvel::splitArguments;

// Blank text gives no argument, while a pair of empty quotes gives an empty one. Quotes join what
// touches them: a" b "c is the single argument "a b c".
TEST(ArgumentSplit, SplitsAsATypedCommandLineAndInterpretsNothing) {
    struct Case {
        const char* text;
        std::vector<std::string> args;
    };
    for (const Case& c : {
             Case{"", {}},
             Case{"   ", {}},
             Case{"-rom game.bin", {"-rom", "game.bin"}},
             Case{"  -a\t -b  ", {"-a", "-b"}},
             Case{"\"My Game\" -x", {"My Game", "-x"}},
             Case{"--name='Space Race'", {"--name=Space Race"}},
             Case{"a\" b \"c", {"a b c"}},
             Case{"\"\" ''", {"", ""}},
             Case{"; $(x) * >out | rm -rf ~ &&",
                  {";", "$(x)", "*", ">out", "|", "rm", "-rf", "~", "&&"}},
             Case{"My\\ Game", {"My Game"}},
             Case{"\"say \\\"hi\\\" \\\\ \\n\"", {"say \"hi\" \\ \\n"}},
             Case{"'a\\b \"c\"'", {"a\\b \"c\""}},
             Case{"\"unclosed quote", {"unclosed quote"}},
             Case{"trailing\\", {"trailing\\"}},
         }) {
        // Inside double quotes a backslash goes before a quote or another backslash but stays
        // before n; inside single quotes it always stays, and so does one at the very end.
        EXPECT_EQ(splitArguments(c.text), c.args) << c.text;
    }
}
