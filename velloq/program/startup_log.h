// The start-up log debuglog.txt, made anew at every start. A log that cannot
// be written is only a lost log: the program starts all the same.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/textfile.h"

namespace velloq {

class StartupLog {
  public:
    // Replaces any earlier log at `path`; lines are kept until close().
    void open(const std::string& path);
    void line(std::string_view text);
    // Writes the log; false when it could not be written. Later lines go to
    // append().
    bool close();
    // Adds a line to the written log, for what happens after start-up. A
    // line that cannot be added is lost; play goes on.
    void append(std::string_view text) noexcept;

  private:
    std::string path_;
    std::unique_ptr<platform::TextFileWriter> file_;
};

}  // namespace velloq
