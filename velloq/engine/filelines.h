// Reading and writing the one-value-a-line files of maps and saved games:
// numbers in decimal (blanks around them allowed, an empty line reads 0),
// texts as whole lines. Every number is checked against its range as it is
// read, so a damaged file is refused before it can reach a table.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/textfile.h"

namespace velloq {

// A file that does not hold what its layout says; the text names the line.
struct FileFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class LineReader {
  public:
    explicit LineReader(platform::TextFileReader& in) : in_(in) {}

    // The next line whole, commas and blanks included.
    std::string text();
    // The next line as a whole number within lo..hi.
    int number(int lo, int hi, const char* what);
    int lineNumber() const { return line_; }

  private:
    [[noreturn]] void fail(const std::string& why) const;
    platform::TextFileReader& in_;
    int line_ = 0;
};

// The whole number a line holds (an empty line holds 0); false when it holds
// anything else.
bool parseWholeNumber(std::string_view line, long long& value);

// Writes numbers as plain decimal lines.
void writeNumber(platform::TextFileWriter& out, int value);
// Writes an element of a table: 0, which every element holds until the game
// writes it, is an empty line (read back as 0); anything else as writeNumber.
void writeTableNumber(platform::TextFileWriter& out, int value);

}  // namespace velloq
