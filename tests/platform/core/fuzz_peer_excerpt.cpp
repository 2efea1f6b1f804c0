// libFuzzer target for quoting a peer's words: whatever was sent, the quote
// is well-formed UTF-8 on one line, free of the characters it blanks, and
// within its limit.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/peer_excerpt.h"
#include "platform/core/utf8.h"

namespace {

bool forbidden(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the limit, so cuts land everywhere.
    const std::size_t maxBytes = data[0];
    const std::string_view sent(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string quote = platform::peerExcerpt(sent, maxBytes);
    if (quote.size() > maxBytes + 3) std::abort();
    for (std::size_t i = 0; i < quote.size();) {
        const platform::Utf8Character character = platform::utf8CharacterAt(quote, i);
        if (character.length == 0 || forbidden(character.code)) std::abort();
        i += character.length;
    }
    return 0;
}
