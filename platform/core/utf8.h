// Reading UTF-8 one character at a time, strictly: overlong forms,
// surrogates and code points past U+10FFFF are not characters.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

struct Utf8Character {
    std::size_t length = 0;  // bytes; 0 where no well-formed character starts
    char32_t code = 0;
};

// The character starting at text[i] (i < text.size()).
Utf8Character utf8CharacterAt(std::string_view text, std::size_t i);

}  // namespace platform
