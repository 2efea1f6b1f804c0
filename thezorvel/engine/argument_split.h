// An entry's additional arguments as separate program arguments, split the
// way a user who types a command line expects: blanks separate, quotes group
// and are removed, a backslash takes the next character as it stands. Nothing
// is expanded or interpreted: ; | $( ) * and redirections arrive literally.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace thezorvel {

// "-rom game.bin" gives "-rom" and "game.bin"; "\"My Game\" -x" gives "My Game"
// and "-x"; '' and "" give an empty argument. Inside double quotes a backslash
// escapes only a double quote or a backslash; inside single quotes nothing is
// special. A quote left open runs to the end of the text.
std::vector<std::string> splitArguments(std::string_view text);

}  // namespace thezorvel
