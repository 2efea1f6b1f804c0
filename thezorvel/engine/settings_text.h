// Reading TheZorvel's own text files forgivingly: lines ended by CR LF, a
// lone CR or a lone LF; numbers that may be damaged; and a copy of a damaged
// file kept before the program rewrites it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/leftover_temporaries.h"

namespace thezorvel {

struct SplitLines {
    std::vector<std::string> kept;  // the first lines, without their line ends
    std::size_t count = 0;          // every line of the text
};

// The text's lines; a last line without a line end counts. Only the first
// `keep` become strings, the rest are only counted: a file of millions of
// blank lines costs its reader no more than the lines it can use.
SplitLines splitLines(std::string_view text, std::size_t keep);

// A number line of shelf.ini or progress2.ini: the field up to a comma (blanks
// around it ignored), rounded down to a whole number and held inside the
// range of int. Nothing when the field is not a number.
std::optional<int> wholeNumber(std::string_view line);

// The kinds of copy kept: of a file changed outside the program, and of one
// that failed to read cleanly.
inline constexpr std::string_view kChangedCopy = "changed";
inline constexpr std::string_view kDamagedCopy = "damaged";

// Keeps `content`, a version of the file at `path` that the program is about
// to write over, beside it, so nothing the user could still recover is lost:
// at PATH.KIND, or PATH.KIND2, PATH.KIND3, ... the first name not taken,
// since each copy may hold entries no other holds. Content the same as the
// newest such copy is not kept again. Anything by a name takes it, a link
// that leads nowhere too. The copy is written from `content` as a save is
// (whole on the disk before it takes its name, so a crash never leaves a part
// of it) and takes the file's permission bits. Never throws; gives the copy's
// path, or nothing when no copy could be made.
std::optional<std::string> keepNumberedCopy(const std::string& path, std::string_view content,
                                            std::string_view kind);

// A file that failed to read cleanly, as the caller just read it: PATH.damaged.
inline std::optional<std::string> keepDamagedCopy(const std::string& path,
                                                  std::string_view content) {
    return keepNumberedCopy(path, content, kDamagedCopy);
}

// The names keepNumberedCopy gives the copies of `path` of that kind. Each is
// written through a temporary as a save is, which start-up clears away when a
// crash left it.
platform::NumberedNames keptCopyNames(const std::string& path, std::string_view kind);

}  // namespace thezorvel
