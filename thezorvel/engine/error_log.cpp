#include "thezorvel/engine/error_log.h"

#include "platform/core/textfile.h"

namespace thezorvel {

void ErrorLog::add(std::string_view line) noexcept {
    try {
        platform::appendLine(path_, line);
    } catch (...) {
        // Nowhere left to report it.
    }
}

}  // namespace thezorvel
