// The upload of a top-10 list: the scratch file written and read back, the
// FTP commands one after the other, and the transfer states they report.
#include <array>
#include <filesystem>

#include "platform/core/bounded_read.h"
#include "platform/core/textfile.h"
#include "turvane/shell/top_ten_file.h"
#include "turvane/shell/top_ten_online.h"

namespace turvane {

namespace {

constexpr int kUploadTries = 3;
constexpr double kRetryPauseSeconds = 0.5;
constexpr double kCancelNoticeWaitSeconds = 21;

// Captions of the transfer states 0..12; the error state shows a message box.
constexpr std::array<const char*, 13> kStateCaptions = {nullptr,
                                                        "Resolving Host",
                                                        "Host Resolved",
                                                        "Connecting...",
                                                        "Connected",
                                                        nullptr,
                                                        nullptr,
                                                        nullptr,
                                                        "Transferring File...",
                                                        "Disconnecting...",
                                                        "Disconnected",
                                                        nullptr,
                                                        "Process Complete."};

// True when the file's first value, read free-format, is "*", as a list's is.
bool readsBackAsList(const std::string& path) {
    try {
        // As large as a list reply may be (its 31 lines hold far less).
        platform::TextFileReader file(path, platform::kSmallFileCap);
        return file.field() == "*";
    } catch (const platform::FileError&) {
        return false;
    }
}

// FTP takes the local file's name in quotes, so a program folder with blanks
// in its path still names the file just written.
std::string putCommand(const std::string& localPath, const std::string& remoteName) {
    return "PUT \"" + localPath + "\" " + remoteName;
}

}  // namespace

void TopTenOnline::posthighscorelist() {
    commandFailed_ = false;
    const platform::FtpAccount account = servers_.ftpAccount();
    if (!Wait() || !execute(account, "LS") || !Wait()) return;
    // Counted here alone: nothing that runs during the waits can move it.
    for (int tries = 0; tries < kUploadTries; ++tries) {
        platform_.scheduler.doEvents();
        const bool written = writeScratchFile();
        platform_.scheduler.doEvents();
        if (written && readsBackAsList(scratchFile())) {
            uploadit(account, list_.hsfile);
            platform_.scheduler.doEvents();
            // Also after a failed command: the list is not sent again.
            std::error_code ignored;
            std::filesystem::remove(scratchFile(), ignored);
            return;
        }
        wait_.hold(kRetryPauseSeconds);
        platform_.scheduler.doEvents();
    }
    reportUploadCancelled();
}

bool TopTenOnline::writeScratchFile() {
    try {
        writeTopTenFile(scratchFile(), list_);
        return true;
    } catch (const platform::FileError&) {
        return false;
    }
}

void TopTenOnline::reportUploadCancelled() {
    Beep();
    wait_.hold(kRetryPauseSeconds);
    const std::unique_ptr<platform::Voice> voice = newVoice();
    wait_.hold(kCancelNoticeWaitSeconds);
    Beep();
    speak(voice.get(), "Your computer appears to be busy, saving the score has been canceled.");
}

// The file uploaded is the one just written, by its full path, never one
// found through the current folder.
bool TopTenOnline::uploadit(const platform::FtpAccount& account, const std::string& tempm3) {
    platform_.scheduler.doEvents();
    if (!Wait() || !execute(account, "LS") || !Wait()) return false;
    if (!execute(account, putCommand(scratchFile(), tempm3))) return false;
    platform_.scheduler.doEvents();
    return Wait();
}

// Blocks in the event loop, never spinning, until the running command has
// ended. A command that outlives the network's own time-out is reported as
// the error state reports failures; the game never hangs on a stuck server.
bool TopTenOnline::Wait() {
    platform::Internet& internet = platform_.internet;
    bool expired = false;
    if (internet.stillExecuting()) {
        const int limitMs = internet.timeoutMs() + kWaitGraceMs;
        platform::Timer deadline(
            platform_.scheduler, [&expired] { expired = true; }, limitMs);
        while (internet.stillExecuting() && !expired) platform_.scheduler.waitForEvents();
        if (expired && internet.stillExecuting()) {
            commandFailed_ = true;
            showError(kTimedOutCode, "no answer within " + std::to_string(limitMs / 1000) +
                                         " seconds; the transfer was given up");
        }
    }
    return !commandFailed_;
}

bool TopTenOnline::execute(const platform::FtpAccount& account, const std::string& command) {
    try {
        platform_.internet.ftpExecute(account, command);
        return true;
    } catch (const platform::NetError& refused) {
        commandFailed_ = true;
        showError(0, refused.what());
        return false;
    }
}

void TopTenOnline::Inet1_StateChanged(int State) {
    if (State == platform::icError) {
        commandFailed_ = true;
        showError(platform_.internet.responseCode(), platform_.internet.responseInfo());
        return;
    }
    if (State < 0 || State >= static_cast<int>(kStateCaptions.size())) return;
    if (const char* caption = kStateCaptions[static_cast<size_t>(State)]) lblRESPONSE_ = caption;
}

void TopTenOnline::showError(int code, const std::string& info) {
    platform_.dialogs.messageBox("Error:" + std::to_string(code) + " " + info);
}

}  // namespace turvane
