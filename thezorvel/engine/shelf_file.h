// shelf.ini, the file that keeps the entries between runs: the count, then
// ten lines per slot (name, program path, arguments, MP3, WAV, shelf, two
// empty lines, the read-name flag, the play-once flag), CR LF line ends.
#pragma once

#include <string>
#include <string_view>

#include "thezorvel/engine/entry_store.h"

namespace thezorvel {

inline constexpr int kLinesPerEntry = 10;

struct ShelfRead {
    bool found = false;      // the file was there (and readable)
    bool damaged = false;    // something did not parse, or the file ended early
    std::string unreadable;  // why a file that is there could not be read
};

// Fills the store's tables and count from a file's text; the selection and
// the current shelf are left alone. What does not parse takes its default
// (shelf 1, name read, preview looping), a shelf is held to 1..10, the count
// to 0..999, and reading stops at the last complete entry.
ShelfRead readShelfText(std::string_view text, EntryStore& store);

// The file's text for the store's slots 1 to entrycount. A line break inside
// a text would split the file's lines, so it is written as a blank.
std::string shelfText(const EntryStore& store);

// Reads the file at `path` into an emptied store. A missing file gives an
// empty store; a damaged one keeps a copy beside it first. One that cannot be
// read (its rights, a folder in its place, an I/O error, a size no shelf has)
// gives an empty store and says why in `unreadable`.
ShelfRead loadShelfFile(const std::string& path, EntryStore& store);

// Replaces the file whole through a temporary file, so a crash or a full
// disk leaves the old one. Throws platform::FileError.
void saveShelfFile(const std::string& path, const EntryStore& store);

}  // namespace thezorvel
