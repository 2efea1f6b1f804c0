// The FTP commands programs give the internet transfer control, in its own
// syntax: "LS" lists the remote folder, "PUT local remote" uploads a local
// file (named relative to the working folder) as `remote`. A name in double
// quotes may hold blanks.
#pragma once

#include <string>

namespace platform {

struct FtpCommand {
    enum class Op { List, Put };
    Op op = Op::List;
    std::string local;   // PUT only
    std::string remote;  // PUT only
};

// Throws NetError naming the command for anything else, and for names that
// hold control characters (which could smuggle in further FTP commands).
FtpCommand parseFtpCommand(const std::string& command);

}  // namespace platform
