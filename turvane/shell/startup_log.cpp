/*
 * Keeps a log file that create empties and write extends, reopening it when it has been closed.
 */
#include "turvane/shell/startup_log.h"

#include <iostream>

namespace turvane {

bool StartupLog::open(platform::WriteOpen how) {
    platform::PlainFile log = platform::openPlainFileForWriting(path_, how);
    if (log.opened()) {
        file_ = std::move(log.file);
        return true;
    }
    // Remembered for good, so write stops trying and the message below appears once.
    refused_ = true;
    std::cerr << "turvane: no start-up log is kept: " << path_ << ": " << log.reason << '\n';
    return false;
}

void StartupLog::create() {
    created_ = true;
    open(platform::WriteOpen::Truncate);
}

void StartupLog::write(std::string_view line) {
    // Entries after start-up reopen the closed log and add to its end.
    if (!file_ && (!created_ || refused_ || !open(platform::WriteOpen::Append))) return;
    std::string entry(line);
    entry += "\r\n";
    // After a failed write the handle is dropped, and the next entry tries to reopen the file.
    if (!platform::writeWholly(file_.get(), entry)) close();
}

}  // namespace turvane
