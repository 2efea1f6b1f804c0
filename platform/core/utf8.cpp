/*
 * Takes the length from the lead byte, adds six bits from each continuation byte, then refuses
 * values that length may not carry.
 */
#include "platform/core/utf8.h"

namespace platform {

Utf8Character utf8CharacterAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {1, lead};
    std::size_t length = 0;
    char32_t minimum = 0;
    char32_t code = 0;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, code = lead & 0x07u;
    } else {
        return {};
    }
    if (i + length > text.size()) return {};
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return {};
        // For 0xC3 0xA9, 3 shifted by six plus 0x29 gives 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // 0xE0 0x80 0x80 decodes to 0, below 0x800, and is refused.
    if (code < minimum || code > 0x10FFFF || surrogate) return {};
    return {length, code};
}

}  // namespace platform
