// What the player typed into an input box.
#pragma once

#include <algorithm>
#include <string>

namespace velloq {

// An answer of nothing but blanks counts as no answer: the player cancelled.
inline bool isBlankAnswer(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace velloq
