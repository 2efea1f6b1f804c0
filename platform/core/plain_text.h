// Text as speech engines take it: plain UTF-8 on one line. Line breaks and
// tabs become blanks (words on two lines stay two words), every other control
// character is dropped, and bytes that are not UTF-8 are read as Latin-1, the
// likeliest 8-bit text in a file written elsewhere or by hand.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string plainSpeechText(std::string_view text);

}  // namespace platform
