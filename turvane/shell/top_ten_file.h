// The top-10 list file: "*", then id, score and name of places 1 to 10, one
// value per line (31 lines, CR LF, Windows-1252). The reader takes what
// servers and older clients produce; the writer produces exactly the format.
#pragma once

#include <string>
#include <string_view>

#include "turvane/shell/top_ten_list.h"

namespace turvane {

inline constexpr int kTopTenFileLines = 3 * kTopTenPlaces + 1;

// grabhighscorelist's reading of a reply: 1 when it is a list, which then
// replaces every entry of `list` (places the reply does not reach become
// empty); 0 when it is none: empty, an HTML page ("<!"), no "*" first, or a
// score line that is no number. A UTF-8 byte-order mark before it is
// skipped. A reply that is no list changes nothing, so a file we do not
// understand is never written back over.
int readTopTenList(std::string_view reply, TopTenList& list);

// Writes entries 1 to 10 of `list` to `path` through a temporary file. A
// score is written as the text files write numbers (" 250 "); an entry that
// holds nothing is three empty lines. Throws platform::FileError.
void writeTopTenFile(const std::string& path, const TopTenList& list);

// A typed name as the list keeps it: on one line (line breaks dropped, so it
// cannot add lines to the file) and in what the code page can hold.
std::string listName(std::string_view typed);

}  // namespace turvane
