// The start-up log, instancelog.txt in the program folder: created anew at
// every start, one entry per line. It also takes the few later entries the
// program keeps (a sound file it could not play).
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace turvane {

class StartupLog {
  public:
    explicit StartupLog(std::string path) : path_(std::move(path)) {}

    // Empties the log and keeps it open. A log that cannot be created is
    // done without: the program starts all the same.
    void create();
    // One line, on disk at once, so a start that ends abruptly is still told.
    void write(std::string_view line);
    void close() { out_.close(); }

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::ofstream out_;
    bool created_ = false;
};

}  // namespace turvane
