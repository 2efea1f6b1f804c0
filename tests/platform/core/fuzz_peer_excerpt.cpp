// libFuzzer target for quoting a peer's words. It checks the quote against
// what peer_excerpt.h promises, decoding on its own (not through the UTF-8
// reader the quoting uses), so a fault shared by both cannot hide: whatever
// was sent, the quote is well-formed UTF-8 on one line, free of control and
// direction characters, and within its limit; a text that needs no change is
// quoted as sent.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/peer_excerpt.h"

namespace {

// The well-formed byte sequences, as the Unicode Standard's table of them
// lists them: shortest forms only, no surrogates, nothing past U+10FFFF.
struct Form {
    unsigned char leadLow, leadHigh;  // the first byte's range
    unsigned char low, high;          // the second's (later ones are 80..BF)
    std::size_t length;
};
constexpr Form kForms[] = {
    {0x00, 0x7F, 0x00, 0x00, 1}, {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
    {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
    {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
};

bool formOf(unsigned char lead, Form* form) {
    for (const Form& f : kForms) {
        if (lead >= f.leadLow && lead <= f.leadHigh) {
            *form = f;
            return true;
        }
    }
    return false;
}

// Decodes the whole text into code points; false if any byte is not part of
// a well-formed character.
bool decode(std::string_view text, std::u32string* codes) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        Form form{};
        if (!formOf(lead, &form) || text.size() - i < form.length) return false;
        static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        char32_t code = lead & kLeadBits[form.length];
        for (std::size_t k = 1; k < form.length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            const unsigned char low = k == 1 ? form.low : 0x80;
            const unsigned char high = k == 1 ? form.high : 0xBF;
            if (byte < low || byte > high) return false;
            code = (code << 6) | (byte & 0x3F);
        }
        codes->push_back(code);
        i += form.length;
    }
    return true;
}

// What a quote never holds: what ends or breaks a line (C0 controls, DEL, C1
// controls, the line and paragraph separators) and what sets a direction
// (the marks LRM, RLM and ALM, the embeddings and overrides, the isolates).
bool forbidden(char32_t code) {
    const bool control = code <= 0x1F || (code >= 0x7F && code <= 0x9F);
    const bool separator = code == 0x2028 || code == 0x2029;
    const bool mark = code == 0x200E || code == 0x200F || code == 0x061C;
    const bool embedding = code >= 0x202A && code <= 0x202E;
    const bool isolate = code >= 0x2066 && code <= 0x2069;
    return control || separator || mark || embedding || isolate;
}

bool clean(const std::u32string& codes) {
    for (char32_t code : codes) {
        if (forbidden(code)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the limit, so cuts land everywhere.
    const std::size_t maxBytes = data[0];
    const std::string_view sent(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string quote = platform::peerExcerpt(sent, maxBytes);

    // Within the limit, or cut within it and marked so.
    const bool fits = quote.size() <= maxBytes;
    const bool cut = quote.size() >= 3 && quote.size() - 3 <= maxBytes &&
                     std::string_view(quote).substr(quote.size() - 3) == "...";
    if (!fits && !cut) std::abort();

    std::u32string shown;
    if (!decode(quote, &shown) || !clean(shown)) std::abort();

    std::u32string codes;
    if (sent.size() <= maxBytes && decode(sent, &codes) && clean(codes) && quote != sent) {
        std::abort();
    }
    return 0;
}
