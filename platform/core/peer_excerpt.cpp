#include "platform/core/peer_excerpt.h"

#include "platform/core/utf8.h"

namespace platform {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Characters that could break the quote's line or reorder what is shown
// around it. A direction mark counts: an invisible letter with a direction of
// its own, it can turn a whole line around or move the numbers and
// punctuation beside it.
bool blanked(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
           code == 0x200E || code == 0x200F || code == 0x061C ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string peerExcerpt(std::string_view text, std::size_t maxBytes) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Character character = utf8CharacterAt(text, i);
        const std::string_view shown = character.length == 0     ? kReplacement
                                       : blanked(character.code) ? std::string_view(" ")
                                                                 : text.substr(i, character.length);
        if (out.size() + shown.size() > maxBytes) return out + "...";
        out += shown;
        i += character.length == 0 ? 1 : character.length;
    }
    return out;
}

}  // namespace platform
