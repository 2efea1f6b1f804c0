/*
 * Turns the text of a scenario script into a Script: `args` fills the argument list and every
 * other command line becomes one Command. parseScript walks the lines, skips blank ones and
 * comments, and hands the split words to a LineParser, which checks counts and ranges and knows
 * the line number for errors. The first problem throws ScriptError, so a caller gets either a
 * fully checked script or nothing. Files named by `serve` are read here too, and their contents
 * travel inside the commands.
 */
#include "tools/scenario/script.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace scenario {

namespace {

// The argument count a command accepts, both ends included; {Op::Key, 1, 2} lets the second number
// be left out.
struct Syntax {
    Op op;
    int minNumbers;  // for commands that take numbers only
    int maxNumbers;
};

// The comparator std::less<> lets parseScript look up a string_view without building a string. A
// command added here also needs its range in minimum() and maximum(), unless 0 to a year in
// milliseconds suits it.
const std::map<std::string, Syntax, std::less<>>& numberCommands() {
    static const std::map<std::string, Syntax, std::less<>> commands{
        {"key", {Op::Key, 1, 2}},
        {"keydown", {Op::KeyDown, 1, 2}},
        {"keyup", {Op::KeyUp, 1, 2}},
        {"move", {Op::Move, 2, 2}},
        {"down", {Op::Down, 1, 1}},
        {"up", {Op::Up, 1, 1}},
        {"dblclick", {Op::DblClick, 0, 0}},
        {"wait", {Op::Wait, 1, 1}},
        {"answer-cancel", {Op::AnswerCancel, 0, 0}},
        {"focus-out", {Op::FocusOut, 0, 0}},
        {"focus-in", {Op::FocusIn, 0, 0}},
        {"minimize", {Op::Minimize, 0, 0}},
        {"restore", {Op::Restore, 0, 0}},
        {"resize", {Op::Resize, 2, 2}},
    };
    return commands;
}

Command commandAt(Op op, int line) {
    Command c;
    c.op = op;
    c.line = line;
    return c;
}

// Holds references to the name and folder, so it must not outlive the strings given to
// parseScript; one is made per command line.
class LineParser {
  public:
    LineParser(const std::string& name, int line, const std::string& folder)
        : name_(name), line_(line), folder_(folder) {}

    [[noreturn]] void fail(const std::string& problem) const {
        throw ScriptError(name_, line_, problem);
    }

    long long number(const std::string& word, long long min, long long max) const {
        long long value = 0;
        const char* end = word.data() + word.size();
        const auto [stop, ec] = std::from_chars(word.data(), end, value);
        // Comparing `stop` with `end` rejects trailing characters, such as the x in 12x, and `ec`
        // catches a word without digits as well as one too large for long long.
        if (ec != std::errc() || stop != end) fail("bad number \"" + word + "\"");
        if (value < min || value > max) {
            fail("number " + word + " out of range " + std::to_string(min) + ".." +
                 std::to_string(max));
        }
        return value;
    }

    Command numbers(const std::string& command, const Syntax& syntax,
                    const std::vector<std::string>& words) const {
        // words[0] is the command itself, so `key 65 1` has three words and a count of 2.
        const int count = static_cast<int>(words.size()) - 1;
        if (count < syntax.minNumbers || count > syntax.maxNumbers) {
            fail(command + " takes " + arity(syntax));
        }
        Command c = commandAt(syntax.op, line_);
        for (int i = 1; i <= count; ++i) {
            // The index starts at 1, which is how minimum() and maximum() tell the first argument
            // from the second.
            c.numbers.push_back(number(words[i], minimum(syntax.op, i), maximum(syntax.op, i)));
        }
        // The range check alone lets 0 and 3 through for a button, so those are turned away here.
        if ((c.op == Op::Down || c.op == Op::Up) && c.numbers[0] != 1 && c.numbers[0] != 2 &&
            c.numbers[0] != 4) {
            fail("button must be 1, 2 or 4");
        }
        if (c.op == Op::Key || c.op == Op::KeyDown || c.op == Op::KeyUp) {
            // An omitted second number becomes 0, so the code that queues key events can read
            // numbers[1] without checking.
            if (c.numbers.size() == 1) c.numbers.push_back(0);
        }
        return c;
    }

    Command drop(const std::vector<std::string>& words) const {
        if (words.size() < 2) fail("drop takes at least one path");
        Command c = commandAt(Op::Drop, line_);
        std::size_t first = 1;
        // A control is named by kind and number (Text2, List1).
        static const std::regex control("[A-Za-z]+[0-9]+");
        // The first word counts as a control only when a path follows it: `drop List1 a.txt` drops
        // a.txt on List1, while `drop List1` drops a path called List1 and leaves the control text
        // empty.
        if (words.size() > 2 && std::regex_match(words[1], control)) {
            c.text = words[1];
            first = 2;
        }
        c.words.assign(words.begin() + static_cast<long>(first), words.end());
        return c;
    }

    Command serve(const std::vector<std::string>& words) const {
        if (words.size() != 3) fail("serve takes a URL and a file");
        std::filesystem::path file(words[2]);
        if (file.is_relative()) file = std::filesystem::path(folder_) / file;
        // Binary mode keeps the page's bytes and line ends exactly as they are in the file.
        std::ifstream in(file, std::ios::binary);
        if (!in) fail("cannot read " + file.string());
        std::ostringstream body;
        body << in.rdbuf();
        Command c = commandAt(Op::Serve, line_);
        c.text = words[1];
        c.body = body.str();
        return c;
    }

    Command serveFail(const std::vector<std::string>& words) const {
        if (words.size() != 2) fail("serve-fail takes a URL");
        Command c = commandAt(Op::ServeFail, line_);
        c.text = words[1];
        return c;
    }

  private:
    // Words the expected count for the error: 0..0 gives "no arguments", 1..1 "1 number", 2..2 "2
    // numbers" and 1..2 "1 or 2 numbers". The last form fits only while the two bounds are
    // neighbours.
    static std::string arity(const Syntax& syntax) {
        if (syntax.maxNumbers == 0) return "no arguments";
        if (syntax.minNumbers == syntax.maxNumbers) {
            return std::to_string(syntax.minNumbers) +
                   (syntax.minNumbers == 1 ? " number" : " numbers");
        }
        return std::to_string(syntax.minNumbers) + " or " + std::to_string(syntax.maxNumbers) +
               " numbers";
    }
    static long long minimum(Op op, int index) {
        switch (op) {
            case Op::Key:
            case Op::KeyDown:
            case Op::KeyUp:
                return index == 1 ? 1 : 0;
            case Op::Move:
                return -100000;
            case Op::Resize:
                return 1;
            default:
                return 0;
        }
    }
    static long long maximum(Op op, int index) {
        switch (op) {
            case Op::Key:
            case Op::KeyDown:
            case Op::KeyUp:
                return index == 1 ? 254 : 7;
            case Op::Move:
                return 100000;
            case Op::Resize:
                return 100000;
            case Op::Down:
            case Op::Up:
                return 4;
            default:
                // This comes to 31,536,000,000 ms, more than a 32-bit int can hold, hence the LL
                // on the first factor.
                return 1000LL * 60 * 60 * 24 * 365;  // a year of waiting
        }
    }

    const std::string& name_;
    int line_;
    const std::string& folder_;
};

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    return line;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The answer text is the rest of the line after "answer" and one blank.
std::string restOfLine(std::string_view line, std::string_view command) {
    // The caller has already found a command on this line, so `start` is a real position and not
    // npos.
    std::size_t start = line.find_first_not_of(" \t");
    start += command.size();
    // Only one blank is dropped, so an answer set off by two blanks keeps the second, and a bare
    // `answer` gives an empty text.
    if (start < line.size() && isBlank(line[start])) ++start;
    return std::string(line.substr(std::min(start, line.size())));
}

}  // namespace

std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from the word's length so that "" still yields an empty word. Quotes may also
    // open in mid-word: a"b c"d gives the single word ab cd.
    bool inWord = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (isBlank(c) && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) throw std::invalid_argument("unterminated quote");
    if (inWord) words.push_back(word);
    return words;
}

Script parseScript(std::string_view text, const std::string& name, const std::string& folder) {
    Script script;
    int lineNumber = 0;
    bool first = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = withoutLineEnd(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;

        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[start] == '#') continue;
        LineParser parser(name, lineNumber, folder);
        // Blank and comment lines have been skipped by now, so `args` may follow them and still
        // count as first.
        const bool wasFirst = first;
        first = false;
        const std::size_t commandEnd = line.find_first_of(" \t", start);
        // When nothing follows the command, commandEnd is npos and substr shortens the oversized
        // count to the end of the line.
        const std::string_view command = line.substr(start, commandEnd - start);
        // Handled before the line is split, so quotes and inner blanks in an answer stay literal
        // and a lone quote is no error.
        if (command == "answer") {
            Command c = commandAt(Op::Answer, lineNumber);
            c.text = restOfLine(line, command);
            script.commands.push_back(std::move(c));
            continue;
        }
        std::vector<std::string> words;
        try {
            words = splitWords(line);
        } catch (const std::invalid_argument& e) {
            // Reported again as a ScriptError, which adds the script's name and line number.
            parser.fail(e.what());
        }

        if (command == "args") {
            if (!wasFirst) parser.fail("args only on the first line");
            // Set even for a bare `args`, so an empty argument list can be told from none given.
            script.hasArgs = true;
            script.args.assign(words.begin() + 1, words.end());
        } else if (command == "drop") {
            script.commands.push_back(parser.drop(words));
        } else if (command == "serve") {
            script.commands.push_back(parser.serve(words));
        } else if (command == "serve-fail") {
            script.commands.push_back(parser.serveFail(words));
        } else if (auto found = numberCommands().find(command); found != numberCommands().end()) {
            script.commands.push_back(parser.numbers(words[0], found->second, words));
        } else {
            parser.fail("unknown command \"" + std::string(command) + "\"");
        }
    }
    return script;
}

}  // namespace scenario
