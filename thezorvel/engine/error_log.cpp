/*
 * Appends lines to the log file and turns a failed write into a single message on standard error
 * instead of an exception.
 */
#include "thezorvel/engine/error_log.h"

#include <cstdio>
#include <exception>

#include "platform/core/textfile.h"

namespace thezorvel {

void ErrorLog::add(std::string_view line) noexcept {
    try {
        platform::appendLine(path_, line);
    } catch (const std::exception& e) {
        if (failureTold_) return;
        failureTold_ = true;
        std::fprintf(stderr, "thezorvel: %s\n", e.what());
    }
}

}  // namespace thezorvel
