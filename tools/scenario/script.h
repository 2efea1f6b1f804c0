// Scenario scripts: one command per line, read whole and checked before the
// program starts, so a script error stops the run before anything happens.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

enum class Op {
    Key,
    KeyDown,
    KeyUp,
    Move,
    Down,
    Up,
    DblClick,
    Wait,
    Answer,
    AnswerCancel,
    Drop,
    FocusOut,
    FocusIn,
    Minimize,
    Restore,
    Resize,
    Serve,
    ServeFail,
};

struct Command {
    Op op = Op::Wait;
    int line = 0;
    std::vector<long long> numbers;  // key code and shift, x y, button, ms, w h
    std::string text;                // answer text, drop control, URL
    std::vector<std::string> words;  // dropped paths
    std::string body;                // served page
};

struct Script {
    bool hasArgs = false;
    std::vector<std::string> args;
    std::vector<Command> commands;
};

// A script error; what() reads "NAME:LINE: problem".
struct ScriptError : std::runtime_error {
    ScriptError(const std::string& name, int line, const std::string& problem)
        : std::runtime_error(name + ':' + std::to_string(line) + ": " + problem), line(line) {}
    int line;
};

// `name` labels errors; the files of `serve` lines are read from `folder`
// when relative. Throws ScriptError.
Script parseScript(std::string_view text, const std::string& name, const std::string& folder);

// Words split at blanks, double quotes grouping words. Throws
// std::invalid_argument for an unterminated quote.
std::vector<std::string> splitWords(std::string_view text);

}  // namespace scenario
