// The entry editor's rules apart from its controls: what a save refuses, the
// shelf the editor shows and asks for, the slot an update writes to, and the
// removal of an entry from the store.
#pragma once

#include <optional>
#include <string>

#include "thezorvel/engine/entry_store.h"

namespace thezorvel {

inline constexpr const char* kShelfCaptionPrefix = "Place on shelf: ";

// What a save in the editor does: add a new entry, or update the one it
// was opened on.
enum class SaveMode { Add, Update };

// "Place on shelf: " and the shelf.
std::string shelfCaption(int shelf);
// The shelf typed into the set-shelf box: a number rounded down to 1..10;
// nothing for an empty answer, a word or a shelf outside 1..10.
std::optional<int> shelfAnswer(const std::string& answer);

// What the editor's boxes and check boxes hold.
struct EditorFields {
    std::string name, path, args, mp3, wav;
    int shelf = kFirstShelf;
    bool readName = true;  // Check1
    bool loops = true;     // Check2
};

Entry entryFrom(const EditorFields& fields);
EditorFields fieldsFrom(const Entry& entry);

// The box a refused save sends the focus to.
enum class EditorBox { Name, Path, Shelf };

struct SaveRefusal {
    std::string message;
    EditorBox box;
};

// Why the fields cannot be saved, or nothing when they can.
std::optional<SaveRefusal> checkBeforeSave(const EditorFields& fields);

// The slot an update writes to: the entry loaded into the editor, followed
// through the moves and removals made while it is open, 0 once it is removed.
struct EditTarget {
    int slot = 0;
    void swapped(int a, int b);
    void removed(int index);
};

// Removes the entry at `index`, moving every later one down a slot with all
// its values and clearing the slot left over at the end. The first entry is
// then selected and its shelf becomes the current one; an emptied store
// selects nothing and keeps the current shelf. Returns the removed entry's
// name; nothing when `index` holds no entry.
std::optional<std::string> removeEntry(EntryStore& store, int index);

}  // namespace thezorvel
