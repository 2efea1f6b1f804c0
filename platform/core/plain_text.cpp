/*
 * Walks the text once, letting utf8CharacterAt decide whether a byte from 0x80 up starts a
 * character; a byte it rejects is taken alone as Latin-1.
 */
#include "platform/core/plain_text.h"

#include "platform/core/utf8.h"

namespace platform {

namespace {

// Two bytes hold any c from 0x80 up: 0xE9 becomes 0xC3 0xA9.
void appendLatin1(std::string& out, unsigned char c) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

std::string plainSpeechText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t' || c == '\n' || c == '\r') {
            out += ' ';
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (const Utf8Character character = utf8CharacterAt(text, i); character.length > 0) {
            // C1 controls (U+0080..U+009F) are control characters too.
            if (character.code >= 0xA0) out.append(text.substr(i, character.length));
            i += character.length;
        } else {
            // Bytes 0x80 to 0x9F would turn into C1 controls, so they are dropped as well.
            if (c >= 0xA0) appendLatin1(out, c);
            ++i;
        }
    }
    return out;
}

}  // namespace platform
