// The real internet transfer control over libcurl. A page fetch runs on a
// worker thread while the caller waits at most the time-out (plus a second's
// grace), so the window never freezes longer than that. An FTP command runs
// on its own worker thread; its state changes are posted to the GUI thread
// and delivered there through the scheduler, in order.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/api/internet.h"
#include "platform/api/scheduler.h"
#include "platform/core/ftp_command.h"
#include "platform/real/gui_thread.h"

namespace platform {

class CurlInternet final : public Internet {
  public:
    // The program entry passes qtGuiThreadPoster(); tests pass their own queue.
    CurlInternet(Scheduler& scheduler, PostToGuiThread postToGuiThread);
    // Cancels running transfers and waits for their threads (about a second
    // at most); state changes not yet delivered are dropped.
    ~CurlInternet() override;
    CurlInternet(const CurlInternet&) = delete;
    CurlInternet& operator=(const CurlInternet&) = delete;

    std::string openUrl(const std::string& url) override;
    void ftpExecute(const FtpAccount& account, const std::string& command) override;
    bool stillExecuting() const override { return executing_; }
    int responseCode() const override { return responseCode_; }
    std::string responseInfo() const override { return responseInfo_; }

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void startWorker(std::function<void()> work);
    void joinFinishedWorkers();
    void runFtp(FtpAccount account, FtpCommand command, int timeoutMs);
    // Runs `work` on the GUI thread unless this object is gone by then.
    void postToGui(std::function<void(CurlInternet&)> work);
    void deliverState(int state);

    Scheduler& scheduler_;
    PostToGuiThread post_;
    std::shared_ptr<CurlInternet*> self_;          // reset first when destroyed
    const std::weak_ptr<CurlInternet*> weakSelf_;  // what posted work holds
    std::atomic<bool> abort_{false};
    std::vector<Worker> workers_;  // GUI thread only
    bool executing_ = false;       // GUI thread only, like the fields below
    int responseCode_ = 0;
    std::string responseInfo_;
};

}  // namespace platform
