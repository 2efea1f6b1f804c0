/*
 * Sends the program's file writes to the transcript through the file-write observer, trying the
 * program folder first and the current folder second.
 */
#include "platform/sim/file_write_printer.h"

#include <filesystem>

#include "platform/core/textfile.h"
#include "platform/sim/display_path.h"

namespace platform {

void printFileWrites(Transcript& transcript, const std::string& programFolder) {
    setFileWriteObserver([&transcript, programFolder](const std::string& path) {
        std::optional<std::string> name = pathInside(programFolder, path);
        if (!name) {
            // The current folder is asked for at each write, because it can change while the
            // program runs.
            std::error_code ec;
            const std::filesystem::path current = std::filesystem::current_path(ec);
            if (!ec) name = pathInside(current.string(), path);
        }
        if (name) transcript.event("file write " + *name);
    });
}

void stopPrintingFileWrites() {
    setFileWriteObserver(nullptr);
}

}  // namespace platform
