/*
 * Collects lines in a writer from open until close, then adds later ones straight to the file by
 * its remembered path.
 */
#include "velloq/program/startup_log.h"

#include <exception>

namespace velloq {

void StartupLog::open(const std::string& path) {
    path_ = path;
    file_ = std::make_unique<platform::TextFileWriter>(path);
}

void StartupLog::line(std::string_view text) {
    if (file_) file_->line(text);
}

bool StartupLog::close() {
    if (!file_) return true;
    // The member is emptied before the commit, so even after a failure line does nothing and a
    // second close returns true.
    std::unique_ptr<platform::TextFileWriter> file = std::move(file_);
    try {
        file->commit();
        return true;
    } catch (const platform::FileError&) {
        return false;
    }
}

void StartupLog::append(std::string_view text) noexcept {
    if (path_.empty()) return;
    try {
        platform::appendLine(path_, text);
    } catch (const std::exception&) {
        // A lost line: the player has heard what matters already.
    }
}

}  // namespace velloq
