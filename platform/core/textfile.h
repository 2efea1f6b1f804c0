// Sequential text files, the form of the programs' saves and settings: one
// value per line ended by CR LF on writing; on reading, free-format values
// (comma or line end separate, blanks around a value skipped, quoted texts) or
// whole lines, and both CR LF and LF accepted. Saves never leave a
// half-written file behind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/atomic_save.h"
#include "platform/core/bounded_read.h"

namespace platform {

// Told of every file a program writes (the scenario runner prints these).
using FileWriteObserver = std::function<void(const std::string& path)>;
void setFileWriteObserver(FileWriteObserver observer);

// Gathers the lines and saves them whole on commit() (saveFileAtomically), so
// a crash or a full disk leaves the old file whole. A writer destroyed
// without commit() changes nothing on disk.
class TextFileWriter {
  public:
    explicit TextFileWriter(std::string path, FileAccess access = FileAccess::Usual);
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void line(std::string_view text);                     // the text and CR LF
    void number(double v);                                // printedNumber's form, then CR LF
    void commit();                                        // throws FileError
    const std::string& text() const { return content_; }  // what commit() writes

  private:
    std::string path_;
    FileAccess access_;
    std::string content_;
};

// Appends lines to a log file, creating it when missing (CR LF line ends).
// Throws FileError when the name holds anything but a plain file (a pipe, a
// device, a folder) or is a symbolic link: a log is not written through one.
void appendLine(const std::string& path, std::string_view text);

// A whole file read into memory, then consumed value by value or line by line.
class TextFileReader {
  public:
    // Throws FileError, also for a file larger than `maxBytes` (see bounded_read.h).
    explicit TextFileReader(const std::string& path, std::uint64_t maxBytes = kLargestFileCap);
    static TextFileReader fromText(std::string text);

    bool eof() const;  // nothing but blank line ends left
    // Next free-format field as text: up to a comma or line end, blanks trimmed;
    // a quoted text runs to its closing quote. Throws FileError past the end.
    std::string field();
    // Next free-format field read as a number (an empty field reads 0).
    double number();
    // The rest of the current line, without its line end. Throws past the end.
    std::string lineText();
    // All remaining lines.
    std::vector<std::string> lines();

  private:
    TextFileReader() = default;
    void findContentEnd();
    void skipFieldEnd();
    std::string text_;
    size_t pos_ = 0;
    size_t contentEnd_ = 0;  // past the last character that is no line end
};

bool fileExists(const std::string& path);
// The whole file, refused (FileError) when it cannot be read or is larger
// than `maxBytes`. A reader of outside files names the cap of its kind.
std::string readWholeFile(const std::string& path, std::uint64_t maxBytes = kLargestFileCap);

}  // namespace platform
