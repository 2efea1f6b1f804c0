// The start-up log, instancelog.txt in the program folder: created anew at
// every start, one entry per line. It also takes the few later entries the
// program keeps (a sound file it could not play).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/plain_file.h"

namespace turvane {

class StartupLog {
  public:
    explicit StartupLog(std::string path) : path_(std::move(path)) {}

    // Empties the log and keeps it open. Only a plain file is a log: a pipe,
    // a device or a folder in its place, or a symbolic link (which would
    // lead the emptying to whatever file it names), is left as it is and the
    // log is done without, said once on standard error, since the log itself
    // cannot tell it. The program starts all the same.
    void create();
    // One line, on disk at once, so a start that ends abruptly is still told.
    void write(std::string_view line);
    void close() { file_ = platform::FileHandle(); }

    const std::string& path() const { return path_; }

  private:
    bool open(platform::WriteOpen how);

    std::string path_;
    platform::FileHandle file_;
    bool created_ = false;
    bool refused_ = false;
};

}  // namespace turvane
