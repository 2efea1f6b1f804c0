/*
 * Writing gathers text in memory and reaches the disk only in commit(), while appendLine goes
 * straight to its log; both tell one shared observer once the write has succeeded. Reading loads
 * the whole text first, then moves a single position forward through it, so fields and whole lines
 * can be taken in turn from the same reader. The end of the content is worked out before the first
 * read, which keeps eof() a plain comparison.
 */
#include "textfile.h"

#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/core/bounded_read.h"
#include "platform/core/numbers.h"
#include "platform/core/plain_file.h"

namespace platform {

namespace {

// A static inside the function is built on first use, so it exists whenever an observer is set or
// called.
FileWriteObserver& writeObserver() {
    static FileWriteObserver observer;
    return observer;
}

void notifyWrite(const std::string& path) {
    if (writeObserver()) writeObserver()(path);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

void setFileWriteObserver(FileWriteObserver observer) {
    writeObserver() = std::move(observer);
}

TextFileWriter::TextFileWriter(std::string path, FileAccess access)
    : path_(std::move(path)), access_(access) {}

void TextFileWriter::line(std::string_view text) {
    content_.append(text);
    content_.append("\r\n");
}

void TextFileWriter::number(double v) {
    line(printedNumber(v));
}

// A save that throws skips the notice. The gathered text stays, so a second commit() writes it all
// again.
void TextFileWriter::commit() {
    saveFileAtomically(path_, content_, access_);
    notifyWrite(path_);
}

void appendLine(const std::string& path, std::string_view text) {
    const PlainFile log = openPlainFileForWriting(path, WriteOpen::Append);
    if (!log.opened()) throw FileError("cannot append to " + path + ": " + log.reason);
    std::string line(text);
    line += "\r\n";
    // One write: with O_APPEND the whole line lands at the end, even while
    // another copy of the program logs too.
    if (!writeWholly(log.file.get(), line))
        throw FileError("cannot append to " + path + ": " + fileErrorReason(errno));
    notifyWrite(path);
}

std::string readWholeFile(const std::string& path, std::uint64_t maxBytes) {
    FileRead read = readBoundedFile(path, maxBytes);
    switch (read.status) {
        case FileRead::Status::Read:
            // The bytes are a member of a local, which a plain return would copy; the move avoids
            // duplicating a large file.
            return std::move(read.bytes);
        case FileRead::Status::Missing:
            throw FileError("cannot open " + path);
        case FileRead::Status::Unreadable:
        case FileRead::Status::TooLarge:
            break;
    }
    throw FileError("cannot read " + path + ": " + read.reason);
}

bool fileExists(const std::string& path) {
    // With an error code passed, a path that cannot be examined gives false instead of an
    // exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

TextFileReader::TextFileReader(const std::string& path, std::uint64_t maxBytes)
    : text_(readWholeFile(path, maxBytes)) {
    findContentEnd();
}

TextFileReader TextFileReader::fromText(std::string text) {
    TextFileReader reader;
    reader.text_ = std::move(text);
    reader.findContentEnd();
    return reader;
}

void TextFileReader::findContentEnd() {
    // Found once: a look from every field's position to the end would make a
    // reader of many blank lines take time by the square of their number.
    const size_t last = text_.find_last_not_of("\r\n\x1a");
    // A text of nothing but line ends and 0x1A bytes gets 0, so eof() holds from the start.
    contentEnd_ = last == std::string::npos ? 0 : last + 1;
}

bool TextFileReader::eof() const {
    return pos_ >= contentEnd_;
}

// Takes one separator at most, CR LF counting as one, so "1,,2" still yields an empty field
// between its commas.
void TextFileReader::skipFieldEnd() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == ',') {
        ++pos_;
    } else if (text_[pos_] == '\r') {
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else if (text_[pos_] == '\n') {
        ++pos_;
    }
}

std::string TextFileReader::field() {
    if (pos_ >= text_.size()) throw FileError("Input past end of file");
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    std::string value;
    if (pos_ < text_.size() && text_[pos_] == '"') {
        const size_t close = text_.find('"', pos_ + 1);
        // Without a closing quote the value runs to the end of the text, line ends included.
        const size_t end = close == std::string::npos ? text_.size() : close;
        value = text_.substr(pos_ + 1, end - pos_ - 1);
        // From "a,b" x,5 with the quotes in the text, the value is a,b; the x is skipped and
        // skipFieldEnd takes the comma, leaving the position at 5.
        pos_ = close == std::string::npos ? end : close + 1;
        // Anything up to the separator after a quoted text is dropped.
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' &&
               text_[pos_] != '\n')
            ++pos_;
    } else {
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' &&
               text_[pos_] != '\n')
            ++pos_;
        value = text_.substr(start, pos_ - start);
        while (!value.empty() && isBlank(value.back())) value.pop_back();
    }
    skipFieldEnd();
    return value;
}

double TextFileReader::number() {
    return val(field());
}

std::string TextFileReader::lineText() {
    if (pos_ >= text_.size()) throw FileError("Input past end of file");
    const size_t end = text_.find_first_of("\r\n", pos_);
    const size_t stop = end == std::string::npos ? text_.size() : end;
    std::string value = text_.substr(pos_, stop - pos_);
    pos_ = stop;
    // CR LF, a lone CR and a lone LF each end one line, so an empty line comes back as an empty
    // string.
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    return value;
}

// Runs to the end of the text rather than to where eof() turns true, so blank lines at the end are
// returned too.
std::vector<std::string> TextFileReader::lines() {
    std::vector<std::string> result;
    while (pos_ < text_.size()) result.push_back(lineText());
    return result;
}

}  // namespace platform
