// debuglog.txt in the program folder: the handlers that must carry on after a
// failure (speech, sound effects) append a line here and go on.
#pragma once

#include <string>
#include <string_view>

namespace thezorvel {

class ErrorLog {
  public:
    explicit ErrorLog(std::string path) : path_(std::move(path)) {}

    // Appends one line. A log that cannot be written is given up: the
    // failure it would record must not stop the program either. Only a plain
    // file takes lines (a pipe would hold the program, a symbolic link lead
    // them anywhere); why the log is not kept is said once on standard error,
    // since the log cannot say it.
    void add(std::string_view line) noexcept;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    bool failureTold_ = false;
};

}  // namespace thezorvel
