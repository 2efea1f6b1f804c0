// Replies from the web host may begin with the UTF-8 byte-order mark that
// some editors put at the start of a text file; it is no part of the text.
#pragma once

#include <string_view>

namespace turvane {

inline std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    return text;
}

}  // namespace turvane
