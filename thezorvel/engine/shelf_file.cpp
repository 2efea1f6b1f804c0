/*
 * Turns the text of shelf.ini into the entry store's slots and back. Loading empties the store,
 * reads the file up to a size cap, parses it and tries to keep a copy when something did not
 * parse. Writing goes through one line generator, so shelfText and saveShelfFile share a layout.
 * The text that a load or save gives back is what keepChangedShelf later compares the file with,
 * and that check has to run before a save replaces the file.
 */
#include "thezorvel/engine/shelf_file.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/core/bounded_read.h"
#include "platform/core/byte_order_mark.h"
#include "platform/core/numbers.h"
#include "platform/core/textfile.h"
#include "thezorvel/engine/file_paths.h"
#include "thezorvel/engine/settings_text.h"

namespace thezorvel {

namespace {

// 999 entries whose five texts are each as long as a path may be (4,096
// bytes) come to 20 MB; a shelf of ordinary entries to 1.4 MB at most, which
// sixteen times over is about the same.
constexpr std::uint64_t kShelfFileCap = 32 * 1024 * 1024;

// Line offsets inside an entry's ten lines.
enum EntryLine : int {
    kName = 0,
    kPath = 1,
    kArgs = 2,
    kMp3 = 3,
    kWav = 4,
    kShelf = 5,
    // Offsets 6 and 7 are the blank lines: reading skips them, but they must stay in the file for
    // the flags to land here.
    kReadName = 8,
    kPlayOnce = 9,
};

// Gathers damage over many fields: one bad number sets the flag for good, while parsing goes on
// with that field's fallback.
class NumberReader {
  public:
    int read(const std::string& line, int fallback) {
        const std::optional<int> value = wholeNumber(line);
        if (!value) damaged = true;
        return value.value_or(fallback);
    }
    bool damaged = false;
};

std::string singleLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

}  // namespace

ShelfRead readShelfText(std::string_view text, EntryStore& store) {
    // The count line and the lines of the entries the store can hold.
    constexpr std::size_t kUsableLines = 1 + std::size_t{kLinesPerEntry} * kMaxEntries;
    const SplitLines split = splitLines(platform::withoutByteOrderMark(text), kUsableLines);
    const std::vector<std::string>& lines = split.kept;
    ShelfRead result{true, false, 0, {}, {}, {}};
    NumberReader numbers;

    // The count line is taken off before dividing, and a partial last entry is dropped: 26 lines
    // give (26 - 1) / 10 = 2 entries, with 5 lines unused.
    const std::size_t complete = split.count == 0 ? 0 : (split.count - 1) / kLinesPerEntry;
    const std::optional<int> declared = lines.empty() ? std::nullopt : wholeNumber(lines[0]);
    std::size_t inFile = complete;
    // A declared count below the complete entries is obeyed without counting as damage, and the
    // lines after it are ignored. One above them, such as 5 where 3 are complete, marks damage and
    // reads the 3.
    if (!declared || *declared < 0 || static_cast<std::size_t>(*declared) > complete) {
        result.damaged = true;
    } else {
        inFile = static_cast<std::size_t>(*declared);
    }
    const int count = static_cast<int>(std::min<std::size_t>(inFile, kMaxEntries));
    if (inFile > kMaxEntries) {
        result.damaged = true;
        result.leftOut = static_cast<int>(inFile - kMaxEntries);
    }

    for (int i = 1; i <= count; ++i) {
        // Slots count from 1 and the count line comes first, so slot 2 starts at index 11. The
        // bound on count keeps all ten offsets inside the kept lines.
        const std::string* line = &lines[1 + static_cast<std::size_t>(i - 1) * kLinesPerEntry];
        Entry e;
        e.name = line[kName];
        e.path = line[kPath];
        e.args = line[kArgs];
        e.mp3 = line[kMp3];
        e.wav = line[kWav];
        const int shelf = numbers.read(line[kShelf], kFirstShelf);
        e.shelf = std::clamp(shelf, kFirstShelf, kLastShelf);
        // A shelf of 12 is held to 10 and marks damage here; text that is no number marks it
        // through the reader instead.
        if (e.shelf != shelf) result.damaged = true;
        e.readname = numbers.read(line[kReadName], 1);
        e.playonce = numbers.read(line[kPlayOnce], 0);
        store.setEntry(i, e);
    }
    store.entrycount = count;
    result.damaged = result.damaged || numbers.damaged;
    return result;
}

namespace {

// Hands the file's lines, without their line ends, to `line` in order.
template <typename LineSink>
void writeShelfLines(const EntryStore& store, LineSink&& line) {
    line(platform::printedNumber(store.entrycount));
    for (int i = 1; i <= store.entrycount; ++i) {
        line(singleLine(store.entryname[i]));
        line(singleLine(store.entrypath[i]));
        line(singleLine(store.entryargs[i]));
        line(singleLine(store.entrymp3[i]));
        line(singleLine(store.entrywav[i]));
        line(platform::printedNumber(store.entryshelf[i]));
        line("");
        line("");
        line(platform::printedNumber(store.entryreadname[i]));
        line(platform::printedNumber(store.entryplayonce[i]));
    }
}

}  // namespace

std::string shelfText(const EntryStore& store) {
    std::string text;
    writeShelfLines(store, [&text](std::string_view value) {
        text.append(value);
        text.append("\r\n");
    });
    return text;
}

ShelfRead loadShelfFile(const std::string& path, EntryStore& store) {
    // Emptied before the read, since readShelfText sets only the slots it finds, and the early
    // returns must leave no older entries.
    store.clear();
    platform::FileRead file = platform::readBoundedFile(path, kShelfFileCap);
    if (file.status == platform::FileRead::Status::Missing) return {};
    if (!file.read()) return ShelfRead{false, false, 0, {}, file.reason, {}};
    ShelfRead read = readShelfText(file.bytes, store);
    // The copy needs the bytes, so it is made before they are moved into the result. They keep any
    // byte order mark, because the later comparison is with the raw file.
    if (read.damaged) read.copy = keepDamagedCopy(path, file.bytes).value_or("");
    read.text = std::move(file.bytes);
    return read;
}

std::string leftOutNotice(const ShelfRead& read) {
    if (read.leftOut == 0) return "";
    const std::string count = std::to_string(read.leftOut);
    const std::string notice = "Your Zorvel holds 999 entries at most, so the last " + count +
                               (read.leftOut == 1 ? " entry was" : " entries were") +
                               " left out.  ";
    if (read.copy.empty()) return notice + "A copy of the whole file could not be made.";
    return notice + "The whole file is kept as " +
           std::filesystem::path(read.copy).filename().string() + ".";
}

std::string saveShelfFile(const std::string& path, const EntryStore& store) {
    platform::TextFileWriter writer(path);
    writeShelfLines(store, [&writer](std::string_view value) { writer.line(value); });
    writer.commit();
    return writer.text();
}

ShelfChange keepChangedShelf(const std::string& path, ShelfKnown& known) {
    platform::FileRead now = platform::readBoundedFile(path, kShelfFileCap);
    // Larger than any shelf: surely changed, but too large to keep here.
    if (now.status == platform::FileRead::Status::TooLarge) return {true, ""};
    // When nothing was known, a file that has since appeared counts as changed, because an empty
    // optional equals no string.
    if (!now.read() || now.bytes == known) return {};
    ShelfChange change{true, keepNumberedCopy(path, now.bytes, kChangedCopy).value_or("")};
    // Taken over even when the copy failed, so the same bytes are not reported again at the next
    // check.
    known = std::move(now.bytes);
    return change;
}

std::string changedShelfNotice(const ShelfChange& change) {
    if (change.copy.empty())
        return "shelf.ini was changed outside the Zorvel, and that version could not be kept.";
    return "shelf.ini was changed outside the Zorvel. That version is kept as " +
           std::filesystem::path(change.copy).filename().string() + ".";
}

}  // namespace thezorvel
