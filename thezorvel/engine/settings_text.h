// Reading TheZorvel's own text files forgivingly: lines ended by CR LF, a
// lone CR or a lone LF; numbers that may be damaged; and a copy of a damaged
// file kept before the program rewrites it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thezorvel {

// Every line of the text without its line end; a last line without one counts.
std::vector<std::string> splitLines(std::string_view text);

// A number line as the original read it (the field up to a comma, blanks
// around it ignored), rounded down to a whole number and held inside the
// range of int. Nothing when the field is not a number.
std::optional<int> wholeNumber(std::string_view line);

// Copies a file that failed to read cleanly beside itself, so the program's
// next save loses nothing the user could still recover: to PATH.damaged, or
// PATH.damaged2, PATH.damaged3, ... the first name not taken, since each
// copy may hold entries no other holds. A file the same as the newest copy is
// not copied again; `content` is the file's text as the caller just read it.
// Never throws; gives the copy's path, or nothing when no copy could be made.
std::optional<std::string> keepDamagedCopy(const std::string& path, std::string_view content);

}  // namespace thezorvel
