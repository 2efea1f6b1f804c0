/*
 * Turns one command line into an FtpCommand or throws NetError. The text is first checked for
 * control characters, then split into words, and the count of words decides whether a known verb
 * is accepted.
 */
#include "platform/core/ftp_command.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/api/internet.h"

namespace platform {

namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool hasControl(const std::string& text) {
    // Taken as unsigned char so that bytes from 0x80 up, as in UTF-8 names, don't count as
    // negative and get refused.
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// Blank-separated words; a word in double quotes may hold blanks (a local
// path under a folder such as "My Games").
std::vector<std::string> words(const std::string& command) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (true) {
        at = command.find_first_not_of(' ', at);
        if (at == std::string::npos) return parts;
        // A quote counts only at the start of a word; inside one it is an ordinary character. `PUT
        // "My Games/a.txt" b.txt` gives three words.
        if (command[at] == '"') {
            const size_t close = command.find('"', at + 1);
            if (close == std::string::npos) throw NetError("FTP command has an unclosed quote");
            parts.push_back(command.substr(at + 1, close - at - 1));
            at = close + 1;
        } else {
            const size_t end = std::min(command.find(' ', at), command.size());
            parts.push_back(command.substr(at, end - at));
            at = end;
        }
    }
}

}  // namespace

FtpCommand parseFtpCommand(const std::string& command) {
    // Comes before splitting, which breaks only at blanks and would leave a tab or line break
    // inside a name.
    if (hasControl(command)) throw NetError("FTP command holds control characters");
    const std::vector<std::string> parts = words(command);
    if (parts.empty()) throw NetError("empty FTP command");
    // Only the verb is folded, so `put` works while the file names keep their case.
    const std::string op = upper(parts[0]);
    if (op == "LS" && parts.size() == 1) return FtpCommand{FtpCommand::Op::List, {}, {}};
    if (op == "PUT" && parts.size() == 3)
        return FtpCommand{FtpCommand::Op::Put, parts[1], parts[2]};
    throw NetError("unsupported FTP command \"" + command + "\" (LS or PUT local remote)");
}

}  // namespace platform
