#include "platform/core/ftp_command.h"

#include <algorithm>
#include <cctype>
#include <sstream>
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
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

}  // namespace

FtpCommand parseFtpCommand(const std::string& command) {
    if (hasControl(command)) throw NetError("FTP command holds control characters");
    std::istringstream words(command);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    if (parts.empty()) throw NetError("empty FTP command");
    const std::string op = upper(parts[0]);
    if (op == "LS" && parts.size() == 1) return FtpCommand{FtpCommand::Op::List, {}, {}};
    if (op == "PUT" && parts.size() == 3)
        return FtpCommand{FtpCommand::Op::Put, parts[1], parts[2]};
    throw NetError("unsupported FTP command \"" + command + "\" (LS or PUT local remote)");
}

}  // namespace platform
