// debuglog.txt in the program folder: the handlers that must carry on after a
// failure (speech, sound effects) append a line here and go on.
#pragma once

#include <string>
#include <string_view>

namespace thezorvel {

class ErrorLog {
  public:
    explicit ErrorLog(std::string path) : path_(std::move(path)) {}

    // Appends one line. A log that cannot be written is given up silently:
    // the failure it would record must not stop the program either.
    void add(std::string_view line) noexcept;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace thezorvel
