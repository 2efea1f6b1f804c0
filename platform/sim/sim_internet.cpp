/*
 * Answers page fetches at once from a table, and runs FTP commands in two halves. ftpExecute
 * records the intended result in pending_ and enables the timer; finish, called by that timer,
 * disables it again and reports the result through onStateChanged. executing_ spans both halves,
 * so a second command in between is refused with NetError.
 */
#include "platform/sim/sim_internet.h"

#include "platform/core/ftp_command.h"
#include "platform/core/textfile.h"

namespace platform {

namespace {
// The transport error the real control reports for a local file it cannot read.
constexpr int kReadError = 26;
}  // namespace

SimInternet::SimInternet(Transcript& transcript, Scheduler& scheduler)
    : transcript_(transcript),
      timer_(
          scheduler, [this] { finish(); }, kFtpCommandMs, false) {}

void SimInternet::serve(const std::string& url, const std::string& body) {
    // Serving an address again replaces its earlier answer, whether that was a page or a failure.
    pages_[url] = Page{false, body};
}

void SimInternet::serveFail(const std::string& url) {
    pages_[url] = Page{true, {}};
}

void SimInternet::setFtpFailure(int responseCode, const std::string& responseInfo) {
    failureCode_ = responseCode;
    failureInfo_ = responseInfo;
}

std::string SimInternet::openUrl(const std::string& url) {
    transcript_.event("http get " + Transcript::quote(url));
    const auto page = pages_.find(url);
    if (page == pages_.end()) throw NetError(url + ": the server answered HTTP 404");
    if (page->second.fails) throw NetError(url + ": cannot connect to the server");
    // A body of exactly kMaxPageBytes is still returned; one byte more throws.
    if (page->second.body.size() > kMaxPageBytes) {
        throw NetError(url + ": " + replyLargerThan(kMaxPageBytes));
    }
    return page->second.body;
}

void SimInternet::ftpExecute(const FtpAccount& /*account*/, const std::string& command) {
    if (executing_) throw NetError("Still executing last request");
    const FtpCommand parsed = parseFtpCommand(command);
    if (parsed.op == FtpCommand::Op::List) {
        transcript_.event("ftp LS");
    } else {
        transcript_.event("ftp PUT " + Transcript::quote(parsed.local) + " " +
                          Transcript::quote(parsed.remote));
    }
    // The configured failure is copied now, so setFtpFailure calls made during the delay affect
    // only later commands. A missing local file overrides it: with 530 configured, the command
    // still ends with 26.
    pending_ = Outcome{parsed.op == FtpCommand::Op::List, false, failureCode_, failureInfo_};
    if (parsed.op == FtpCommand::Op::Put && !fileExists(parsed.local)) {
        pending_.localFileMissing = true;
        pending_.code = kReadError;
        pending_.info = "cannot read the local file " + parsed.local;
    }
    executing_ = true;
    timer_.setEnabled(true);
}

void SimInternet::finish() {
    timer_.setEnabled(false);
    const Outcome outcome = pending_;
    const bool failed = outcome.code != 0;
    // A missing local file yields icError alone; another failure yields the four connection states
    // first. A successful listing delivers nine states, a successful PUT eight.
    if (!outcome.localFileMissing) {
        for (int state : {icResolvingHost, icHostResolved, icConnecting, icConnected})
            deliverState(state);
    }
    if (!failed) {
        deliverState(icRequesting);
        deliverState(icRequestSent);
        if (outcome.listing) deliverState(icReceivingResponse);
        deliverState(icResponseReceived);
    }
    // The flag and the reply are updated before the last state goes out, so its handler can read
    // this command's result and start another command.
    executing_ = false;
    responseCode_ = outcome.code;
    responseInfo_ = outcome.info;
    deliverState(failed ? icError : icResponseCompleted);
}

void SimInternet::deliverState(int state) {
    if (onStateChanged) onStateChanged(state);
}

}  // namespace platform
