#include "platform/core/peer_excerpt.h"

namespace platform {

namespace {

bool continuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string peerExcerpt(std::string_view text, std::size_t maxBytes) {
    const bool cut = text.size() > maxBytes;
    if (cut) {
        std::size_t end = maxBytes;
        while (end > 0 && continuesCharacter(text[end])) --end;
        text = text.substr(0, end);
    }
    std::string out(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = ' ';
    }
    if (cut) out += "...";
    return out;
}

}  // namespace platform
