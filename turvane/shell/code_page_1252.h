// The 8-bit code page the top-10 list files are kept in (Windows-1252), and
// the UTF-8 the program holds text in. Lists written by older clients and by
// us stay readable to each other.
#pragma once

#include <string>
#include <string_view>

namespace turvane {

// Every byte becomes its character; the five bytes the code page leaves
// undefined become the control characters of the same number.
std::string utf8FromCp1252(std::string_view bytes);

// Characters the code page lacks, and bytes that are not UTF-8, become "?".
std::string cp1252FromUtf8(std::string_view text);

}  // namespace turvane
