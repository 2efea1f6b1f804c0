/*
 * Converts text between code page 1252 and UTF-8, going through code points in both directions.
 * Every byte has a code point, so decoding can't fail. Encoding replaces whatever has no byte,
 * including malformed UTF-8, with a question mark.
 */
#include "turvane/shell/code_page_1252.h"

#include <array>
#include <cstdint>

namespace turvane {

namespace {

// Characters of bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kUnmappable = '?';

// Three bytes are enough because callers pass only code page characters, all below 0x10000. Byte
// 0x80 becomes 0x20AC and is written as E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char byteOf(char32_t c) {
    // 0x80 to 0x9F is left out because those bytes stand for the table's characters; the search
    // below gives the byte as 0x80 plus the index.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
    }
    return kUnmappable;
}

// The code point of the UTF-8 sequence at text[at], advancing `at`; a byte
// that starts no valid sequence reads as one unmappable character.
char32_t nextCodePoint(std::string_view text, size_t& at) {
    // Needs at < text.size(), and always consumes at least this byte.
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3, c = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    const size_t start = at;
    for (int i = 0; i < length; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            // Goes back to just after the lead byte, so the bytes that followed are read again on
            // their own: E2 followed by "A" gives "?A", and the letter isn't lost.
            at = start;
            return 0xFFFD;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    // Overlong forms could hide a line break or a NUL.
    constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};
    // 0xFFFD has no byte in the code page, so byteOf turns it into the question mark.
    return c < kSmallest[length] || c > 0x10FFFF ? 0xFFFD : c;
}

}  // namespace

std::string utf8FromCp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        appendUtf8(out, byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte);
    }
    return out;
}

std::string cp1252FromUtf8(std::string_view text) {
    std::string out;
    // Enough for the whole result, since each output byte uses up one or more input bytes.
    out.reserve(text.size());
    // The loop has no step of its own; nextCodePoint moves the position forward.
    for (size_t at = 0; at < text.size();) out += byteOf(nextCodePoint(text, at));
    return out;
}

}  // namespace turvane
