// Single blocking transfers through libcurl, run on worker threads: an HTTP(S)
// page fetch and one FTP command. Each gives up after its time-out, or soon
// after `abort` becomes true. Certificates are always checked; passwords go to
// libcurl as options only, never into an address, a log or a message.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/api/internet.h"
#include "platform/core/ftp_command.h"

namespace platform {

struct TransferOptions {
    int timeoutMs = Internet::kDefaultTimeoutMs;
    // Certificate authorities to trust instead of the system's (a PEM file).
    std::string caFile;
    // A page fetch stops, failing, once its body would pass this.
    std::size_t maxBodyBytes = Internet::kMaxPageBytes;
};

struct HttpResult {
    bool ok = false;
    std::string body;   // when ok
    std::string error;  // when not: names the address and the reason
};

HttpResult httpGet(const std::string& url, const TransferOptions& options,
                   const std::atomic<bool>& abort);

struct FtpResult {
    int code = 0;      // 0 success; the server's reply code, or libcurl's error number
    std::string info;  // the server's reply line or the transport's reason
};

// Reports the control's states in increasing order through `onState`, from
// the worker thread; the final state (completed or error) is left to the
// caller, which reads it from the result.
FtpResult ftpTransfer(const FtpAccount& account, const FtpCommand& command,
                      const TransferOptions& options, const std::atomic<bool>& abort,
                      const std::function<void(int)>& onState);

// The address without any user name or password, for messages.
std::string addressForMessages(const std::string& url);
// "no answer within 10 s"
std::string noAnswerWithin(int timeoutMs);

}  // namespace platform
