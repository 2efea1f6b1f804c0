// libFuzzer target for the version file's reply: whatever the server sends,
// a version read from it is digits and points with blanks at most around
// them, never longer than the reply.
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "turvane/shell/update_handover.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> version = turvane::versionText(reply);
    if (!version) return 0;
    const std::size_t first = version->find_first_not_of(" \t");
    if (first == std::string::npos || version->size() > reply.size()) std::abort();
    const std::string number = version->substr(first, version->find_last_not_of(" \t") - first + 1);
    if (number.find_first_not_of("0123456789.") != std::string::npos) std::abort();
    return 0;
}
