/*
 * Carries an entry between the store and the editor. Stored values become fields and back, the
 * fields are checked before a save, and a removal closes the gap in the store. Slots shift under
 * an open editor, so EditTarget has to be told of each swap and removal.
 */
#include "thezorvel/engine/entry_editing.h"

#include "platform/core/numbers.h"

namespace thezorvel {

std::string shelfCaption(int shelf) {
    return kShelfCaptionPrefix + platform::numberText(shelf);
}

std::optional<int> shelfAnswer(const std::string& answer) {
    if (!platform::isNumeric(answer)) return std::nullopt;
    // Compared as a double before the cast, so a huge number is refused instead of overflowing an
    // int. 10.9 gives 10, and 0.9 gives 0, which is refused.
    const double shelf = platform::Int(platform::val(answer));
    if (shelf < kFirstShelf || shelf > kLastShelf) return std::nullopt;
    return static_cast<int>(shelf);
}

Entry entryFrom(const EditorFields& f) {
    // The last flag is inverted: looping is stored as playonce 0.
    return Entry{f.name,         f.path, f.args, f.mp3, f.wav, f.shelf, f.readName ? 1 : 0,
                 f.loops ? 0 : 1};
}

EditorFields fieldsFrom(const Entry& e) {
    return EditorFields{e.name, e.path,  e.args,          e.mp3,
                        e.wav,  e.shelf, e.readname == 1, e.playonce != 1};
}

std::optional<SaveRefusal> checkBeforeSave(const EditorFields& fields) {
    if (fields.name.empty()) {
        return SaveRefusal{"Please name this entry before saving.", EditorBox::Name};
    }
    if (fields.path.empty()) {
        return SaveRefusal{"Please provide a file path before saving.", EditorBox::Path};
    }
    if (fields.shelf < kFirstShelf || fields.shelf > kLastShelf) {
        return SaveRefusal{"Please set the shelf before saving.", EditorBox::Shelf};
    }
    return std::nullopt;
}

void EditTarget::swapped(int a, int b) {
    if (slot == a) {
        slot = b;
    } else if (slot == b) {
        slot = a;
    }
}

// With slot 5 open, removing 3 makes it 4, while removing 7 leaves it alone.
void EditTarget::removed(int index) {
    if (slot == index) {
        slot = 0;
    } else if (slot > index) {
        --slot;
    }
}

std::optional<std::string> removeEntry(EntryStore& store, int index) {
    if (!store.inUse(index)) return std::nullopt;
    // Copied first, because the shift below overwrites this slot.
    std::string name = store.entryname[index];
    for (int i = index; i < store.entrycount; ++i) store.setEntry(i, store.entry(i + 1));
    Entry vacated;
    // A new Entry starts with 1 in both, whereas an unused slot holds 0, as after clear.
    vacated.shelf = vacated.readname = 0;
    store.setEntry(store.entrycount, vacated);
    --store.entrycount;
    if (store.entrycount == 0) {
        store.selected = 0;
    } else {
        store.selected = 1;
        store.curshelf = store.entryshelf[1];
    }
    return name;
}

}  // namespace thezorvel
