// The UTF-8 byte-order mark that some editors put at the start of a text
// file is no part of its text: a settings file saved by such an editor, or a
// reply from the web host, reads as if the mark were not there.
#pragma once

#include <string>
#include <string_view>

namespace platform {

inline std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return text;
}

// The same for text held whole, without a copy of it.
inline void dropByteOrderMark(std::string& text) {
    text.erase(0, text.size() - withoutByteOrderMark(text).size());
}

}  // namespace platform
