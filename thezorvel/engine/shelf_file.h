// shelf.ini, the file that keeps the entries between runs: the count, then
// ten lines per slot (name, program path, arguments, MP3, WAV, shelf, two
// empty lines, the read-name flag, the play-once flag), CR LF line ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "thezorvel/engine/entry_store.h"

namespace thezorvel {

inline constexpr int kLinesPerEntry = 10;

// What this run last read from or wrote to shelf.ini, to notice a change made
// by someone else before the file is written over; nothing when there was no
// file.
using ShelfKnown = std::optional<std::string>;

struct ShelfRead {
    bool found = false;      // the file was there (and readable)
    bool damaged = false;    // something did not parse, or the file ended early
    int leftOut = 0;         // entries beyond the store's 999 that were not read
    std::string copy;        // where a damaged file was copied; empty when it was not
    std::string unreadable;  // why a file that is there could not be read
    ShelfKnown text;         // the file's text as it was read
};

// Fills the store's tables and count from a file's text; the selection and
// the current shelf are left alone. What does not parse takes its default
// (shelf 1, name read, preview looping), a shelf is held to 1..10, and
// reading stops at the last complete entry. A count that is not a number or
// lies below 0 reads every complete entry; of more than 999 entries the first
// 999 are read and the rest counted in leftOut.
ShelfRead readShelfText(std::string_view text, EntryStore& store);

// What the launcher says after a load that left entries out ("" when none
// were): how many, and where the whole file was kept.
std::string leftOutNotice(const ShelfRead& read);

// The file's text for the store's slots 1 to entrycount. A line break inside
// a text would split the file's lines, so it is written as a blank.
std::string shelfText(const EntryStore& store);

// Reads the file at `path` into an emptied store. A missing file gives an
// empty store; a damaged one keeps a copy beside it first (keepDamagedCopy).
// One that cannot be read (its rights, a folder in its place, an I/O error, a
// size no shelf has) gives an empty store and says why in `unreadable`.
ShelfRead loadShelfFile(const std::string& path, EntryStore& store);

// Replaces the file whole through a temporary file, so a crash or a full
// disk leaves the old one, and gives the text written. Throws
// platform::FileError.
std::string saveShelfFile(const std::string& path, const EntryStore& store);

struct ShelfChange {
    bool changed = false;  // the file is no longer what this run knew of it
    std::string copy;      // where that version was kept; empty when it could not be
};

// Before the file is written over: when it no longer holds what this run last
// read or wrote (`known`), say because it was edited by hand, that version is
// kept as PATH.changed, PATH.changed2, ... (keepNumberedCopy), and `known`
// becomes it, so a save that then fails does not keep it twice. A file that
// is gone, or that is no plain file, holds nothing to keep.
ShelfChange keepChangedShelf(const std::string& path, ShelfKnown& known);

// What the launcher says of such a change.
std::string changedShelfNotice(const ShelfChange& change);

}  // namespace thezorvel
