// Internet transfers: a synchronous page fetch with a time-out, and FTP
// commands run in the background whose state changes arrive as events on the
// GUI thread.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

struct NetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reason given for a page longer than the fetch takes.
inline std::string replyLargerThan(std::size_t bytes) {
    return "the reply is larger than " + std::to_string(bytes / 1024) + " KB";
}

// The states a transfer passes through, as onStateChanged reports them.
enum InetState : int {
    icNone = 0,
    icResolvingHost = 1,
    icHostResolved = 2,
    icConnecting = 3,
    icConnected = 4,
    icRequesting = 5,
    icRequestSent = 6,
    icReceivingResponse = 7,
    icResponseReceived = 8,
    icDisconnecting = 9,
    icDisconnected = 10,
    icError = 11,
    icResponseCompleted = 12,
};

struct FtpAccount {
    std::string host;
    int port = 21;
    std::string user;
    std::string password;  // never logged, shown or put into a URL
};

class Internet {
  public:
    static constexpr int kDefaultTimeoutMs = 10000;
    // The pages fetched are a version number and top-10 lists of a few
    // hundred bytes; a transfer that goes past this is stopped.
    static constexpr std::size_t kMaxPageBytes = 64 * 1024;

    virtual ~Internet() = default;
    // The page body as text. Blocks the caller (no events are dispatched) for
    // at most the time-out. Throws NetError (naming the address, never a
    // password) on failure, refusal, HTTP error status, time-out, or a body
    // longer than kMaxPageBytes.
    virtual std::string openUrl(const std::string& url) = 0;
    // Starts an FTP command in the background: "LS" (list the remote folder)
    // or "PUT local remote" (upload a local file, named relative to the
    // working folder). The account is copied. Throws NetError at once, doing
    // nothing, for another command, or while an earlier one still executes.
    // The outcome arrives only through onStateChanged: a run of states in
    // increasing order ending with icResponseCompleted, or with icError once
    // responseCode and responseInfo describe the failure.
    virtual void ftpExecute(const FtpAccount& account, const std::string& command) = 0;
    // True from ftpExecute until the final state event is delivered; it turns
    // false just before that event, on the GUI thread.
    virtual bool stillExecuting() const = 0;
    // Of the last failed command: the server's reply code when the server
    // refused (530 for a wrong password), otherwise the transport's error
    // number; 0 after a success.
    virtual int responseCode() const = 0;
    virtual std::string responseInfo() const = 0;
    // Called on the GUI thread, through the scheduler, for every state change.
    std::function<void(int state)> onStateChanged;

    // Every transfer gives up after this long (connecting, a silent server,
    // the whole transfer); taken by the next call.
    void setTimeoutMs(int ms) { timeoutMs_ = ms > 0 ? ms : kDefaultTimeoutMs; }
    int timeoutMs() const { return timeoutMs_; }

  private:
    int timeoutMs_ = kDefaultTimeoutMs;
};

}  // namespace platform
