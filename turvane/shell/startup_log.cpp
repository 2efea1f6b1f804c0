#include "turvane/shell/startup_log.h"

namespace turvane {

void StartupLog::create() {
    out_.open(path_, std::ios::binary | std::ios::trunc);
    created_ = true;
}

void StartupLog::write(std::string_view line) {
    // Entries after start-up reopen the closed log and add to its end.
    if (!out_.is_open() && created_) out_.open(path_, std::ios::binary | std::ios::app);
    if (!out_) return;
    out_ << line << "\r\n";
    out_.flush();
}

}  // namespace turvane
