/*
 * Each request gets a thread of its own: startWorker runs the blocking calls of curl_transfer, and
 * the outcome comes back either in a shared record the caller waits on (openUrl) or as closures
 * posted to the GUI thread (ftpExecute). Posted closures reach the object only through a weak
 * pointer, so one that runs after its end does nothing. The worker list and the FTP result fields
 * belong to the GUI thread.
 */
#include "platform/real/curl_internet.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/real/curl_transfer.h"

namespace platform {

namespace {

// How long the caller of a page fetch waits beyond the transfer's own
// time-out before giving the worker up for lost.
constexpr int kGraceMs = 1000;

// A page fetch shared between the waiting caller and its worker, which may
// outlive the wait when it overruns.
struct PageFetch {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    HttpResult result;
};

}  // namespace

CurlInternet::CurlInternet(Scheduler& scheduler, PostToGuiThread postToGuiThread)
    : scheduler_(scheduler),
      post_(std::move(postToGuiThread)),
      self_(std::make_shared<CurlInternet*>(this)),
      weakSelf_(self_) {}

CurlInternet::~CurlInternet() {
    // The order matters: with self_ gone, posted work finds nothing to act on; abort_ then ends
    // the transfers, and the joins come before the members go, since workers still use abort_ and
    // post_.
    self_.reset();
    abort_ = true;
    for (Worker& worker : workers_) worker.thread.join();
}

void CurlInternet::startWorker(std::function<void()> work) {
    joinFinishedWorkers();
    // The flag lives outside Worker, which moves as the vector grows. It is set last, so joining a
    // worker marked done waits only for its thread to exit.
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back(Worker{std::thread([work = std::move(work), done] {
                                  work();
                                  *done = true;
                              }),
                              done});
}

void CurlInternet::joinFinishedWorkers() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (*it->done) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

std::string CurlInternet::openUrl(const std::string& url) {
    const int timeoutMs = this->timeoutMs();
    // Shared ownership lets a worker that overruns store its result after this call has thrown.
    // With a time-out of 5000 ms the wait is 6000, so libcurl's own time-out normally comes first,
    // as result.error.
    auto fetch = std::make_shared<PageFetch>();
    startWorker([fetch, url, timeoutMs, abort = &abort_] {
        HttpResult result = httpGet(url, TransferOptions{timeoutMs, {}}, *abort);
        std::lock_guard<std::mutex> lock(fetch->mutex);
        fetch->result = std::move(result);
        fetch->done = true;
        fetch->finished.notify_all();
    });
    std::unique_lock<std::mutex> lock(fetch->mutex);
    const bool done = fetch->finished.wait_for(
        lock, std::chrono::milliseconds(timeoutMs + kGraceMs), [&] { return fetch->done; });
    if (!done) {
        throw NetError(addressForMessages(url) + ": " + noAnswerWithin(timeoutMs));
    }
    if (!fetch->result.ok) throw NetError(fetch->result.error);
    return std::move(fetch->result.body);
}

void CurlInternet::ftpExecute(const FtpAccount& account, const std::string& command) {
    if (executing_) throw NetError("Still executing last request");
    FtpCommand parsed = parseFtpCommand(command);
    // Set after the parse, so a command that makes it throw does not leave the object busy.
    executing_ = true;
    const int timeoutMs = this->timeoutMs();
    startWorker([this, account, parsed = std::move(parsed), timeoutMs] {
        runFtp(account, parsed, timeoutMs);
    });
}

// Worker thread: touches nothing of this object but abort_ and the posting.
void CurlInternet::runFtp(FtpAccount account, FtpCommand command, int timeoutMs) {
    const auto onState = [this](int state) {
        postToGui([state](CurlInternet& self) { self.deliverState(state); });
    };
    FtpResult result =
        ftpTransfer(account, command, TransferOptions{timeoutMs, {}}, abort_, onState);
    postToGui([result = std::move(result)](CurlInternet& self) {
        // Set before the handler runs, so it sees the finished request's code and may start the
        // next command.
        self.executing_ = false;
        self.responseCode_ = result.code;
        self.responseInfo_ = result.info;
        self.deliverState(result.code == 0 ? icResponseCompleted : icError);
    });
}

void CurlInternet::postToGui(std::function<void(CurlInternet&)> work) {
    post_([self = weakSelf_, work = std::move(work)] {
        if (const auto alive = self.lock()) work(**alive);
    });
}

void CurlInternet::deliverState(int state) {
    if (!onStateChanged) return;
    scheduler_.runHandler([this, state] { onStateChanged(state); });
}

}  // namespace platform
