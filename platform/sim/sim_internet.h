// The sim web and FTP server. Pages come from the script's serve lines; an
// address nobody served answers 404. An FTP command takes kFtpCommandMs of
// virtual time and then delivers its states as a timer event, so a program
// waiting for it sees the same order as with the real one. Page fetches take
// no virtual time: a real fetch blocks the window, so nothing can happen
// between its start and its answer.
#pragma once

#include <map>
#include <string>

#include "platform/api/internet.h"
#include "platform/api/scheduler.h"
#include "platform/sim/transcript.h"

namespace platform {

class SimInternet : public Internet {
  public:
    static constexpr int kFtpCommandMs = 100;

    SimInternet(Transcript& transcript, Scheduler& scheduler);

    // What openUrl answers for `url` from now on: a page, or a failed connection.
    void serve(const std::string& url, const std::string& body);
    void serveFail(const std::string& url);
    // Every later FTP command fails with this reply (code 0: they succeed again).
    void setFtpFailure(int responseCode, const std::string& responseInfo);

    std::string openUrl(const std::string& url) override;
    void ftpExecute(const FtpAccount& account, const std::string& command) override;
    bool stillExecuting() const override { return executing_; }
    int responseCode() const override { return responseCode_; }
    std::string responseInfo() const override { return responseInfo_; }

  private:
    struct Page {
        bool fails = false;
        std::string body;
    };
    struct Outcome {
        bool listing = false;
        bool localFileMissing = false;  // fails before connecting
        int code = 0;
        std::string info;
    };

    void finish();
    void deliverState(int state);

    Transcript& transcript_;
    std::map<std::string, Page> pages_;
    Timer timer_;
    bool executing_ = false;
    Outcome pending_;
    int failureCode_ = 0;
    std::string failureInfo_;
    int responseCode_ = 0;
    std::string responseInfo_;
};

}  // namespace platform
