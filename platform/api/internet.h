// The stand-in for the internet transfer control: a synchronous page fetch
// with a time-out, and FTP commands run in the background whose state
// changes arrive as events on the GUI thread.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

struct NetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The control's state codes.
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
    virtual ~Internet() = default;
    // The page body as text. Throws NetError (naming the address, never a
    // password) on failure, refusal, HTTP error status or time-out.
    virtual std::string openUrl(const std::string& url) = 0;
    // Starts an FTP command ("LS", "PUT local remote") in the background.
    virtual void ftpExecute(const FtpAccount& account, const std::string& command) = 0;
    virtual bool stillExecuting() const = 0;
    virtual int responseCode() const = 0;
    virtual std::string responseInfo() const = 0;
    // Called on the GUI thread, through the scheduler, for every state change.
    std::function<void(int state)> onStateChanged;
};

}  // namespace platform
