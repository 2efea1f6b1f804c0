// libFuzzer target for the version file's reply: whatever the server sends,
// the version read from it is one line.
#include <cstdlib>
#include <string_view>

#include "turvane/shell/update_handover.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const std::string version = turvane::versionText(reply);
    if (version.find_first_of("\r\n") != std::string::npos || version.size() > reply.size())
        std::abort();
    return 0;
}
