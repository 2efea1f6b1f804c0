// The editor's rules: what a save refuses, the shelf it shows and asks for,
// the slot an update writes to, and removing an entry.
#include "thezorvel/engine/entry_editing.h"

#include <gtest/gtest.h>

using namespace thezorvel;

// A fraction is cut off before the range check: 2.7 becomes 2, while 0.5 becomes 0 and is refused.
// Blanks around the number are allowed, other text after it is not.
TEST(EntryEditing, TheShelfAnswerIsAWholeShelfFromOneToTen) {
    struct Case {
        const char* answer;
        std::optional<int> shelf;
    };
    for (const Case& c :
         {Case{"2.7", 2}, Case{" 10 ", 10}, Case{"1", 1}, Case{"0", std::nullopt},
          Case{"0.5", std::nullopt}, Case{"11", std::nullopt}, Case{"-3", std::nullopt},
          Case{"three", std::nullopt}, Case{"3 shelves", std::nullopt}, Case{"", std::nullopt}}) {
        EXPECT_EQ(shelfAnswer(c.answer), c.shelf) << c.answer;
    }
}

TEST(EntryEditing, TheShelfCaptionShowsTheShelf) {
    EXPECT_EQ(shelfCaption(10), "Place on shelf: 10");
    EXPECT_EQ(shelfCaption(1), "Place on shelf: 1");
}

// Boxes are checked in the order name, path, shelf, and the first one at fault is reported. The
// default shelf passes, so it takes an explicit 0 to be refused.
TEST(EntryEditing, ASaveNeedsANameAPathAndAShelf) {
    EditorFields fields;
    EXPECT_EQ(checkBeforeSave(fields)->box, EditorBox::Name);
    EXPECT_EQ(checkBeforeSave(fields)->message, "Please name this entry before saving.");
    fields.name = "Racer";
    EXPECT_EQ(checkBeforeSave(fields)->box, EditorBox::Path);
    EXPECT_EQ(checkBeforeSave(fields)->message, "Please provide a file path before saving.");
    fields.path = "/games/racer";
    EXPECT_FALSE(checkBeforeSave(fields));
    fields.shelf = 0;
    EXPECT_EQ(checkBeforeSave(fields)->box, EditorBox::Shelf);
}

// playonce holds the opposite of the loops box, so false becomes 1 and comes back as false;
// readname keeps its sense. A default entry therefore loops.
TEST(EntryEditing, TheFlagsAreTheCheckBoxesTheWayRound) {
    const Entry entry = entryFrom(EditorFields{"n", "p", "a", "m", "w", 4, false, false});
    EXPECT_EQ(entry.readname, 0);
    EXPECT_EQ(entry.playonce, 1);
    const EditorFields back = fieldsFrom(entry);
    EXPECT_EQ(back.shelf, 4);
    EXPECT_FALSE(back.readName);
    EXPECT_FALSE(back.loops);
    EXPECT_TRUE(fieldsFrom(Entry{}).loops);
}

// The slot goes from 5 to 2 with the swap, and removing slot 1 below it moves it to 1. Swaps and
// removals of later slots leave it alone, and removing its own entry gives 0, meaning no target.
TEST(EntryEditing, TheUpdateSlotFollowsItsEntry) {
    EditTarget target{5};
    target.swapped(5, 2);
    EXPECT_EQ(target.slot, 2);
    target.swapped(7, 8);
    EXPECT_EQ(target.slot, 2);
    target.removed(1);
    EXPECT_EQ(target.slot, 1);
    target.removed(3);
    EXPECT_EQ(target.slot, 1);
    target.removed(1);
    EXPECT_EQ(target.slot, 0) << "its entry is gone";
}

namespace {

// Slots count from 1. Entry i sits on shelf i + 1, and the flags differ between neighbours, so a
// value left behind in a move shows up.
EntryStore storeOf(int count) {
    EntryStore store;
    store.entrycount = count;
    for (int i = 1; i <= count; ++i) {
        store.setEntry(i, Entry{"E" + std::to_string(i), "/p" + std::to_string(i), "-a", "m.mp3",
                                "w.wav", i + 1, i % 2, i % 3 == 0 ? 1 : 0});
    }
    return store;
}

}  // namespace

TEST(EntryEditing, RemovingMovesTheLaterEntriesDownWithAllTheirValues) {
    EntryStore store = storeOf(5);
    // A copy taken before the removal, to compare each moved entry with its old slot.
    const EntryStore before = store;
    store.selected = 3;
    store.curshelf = 9;
    EXPECT_EQ(removeEntry(store, 3), "E3");
    EXPECT_EQ(store.entrycount, 4);
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(listLine(store, i), listLine(before, i));
    // Slot 3 must now hold what was in slot 4, and slot 4 what was in slot 5.
    for (int i = 3; i <= 4; ++i) {
        EXPECT_EQ(listLine(store, i), listLine(before, i + 1));
        EXPECT_EQ(store.entryreadname[i], before.entryreadname[i + 1]);
        EXPECT_EQ(store.entryplayonce[i], before.entryplayonce[i + 1]);
        EXPECT_EQ(store.entrywav[i], before.entrywav[i + 1]);
    }
    EXPECT_TRUE(store.entryname[5].empty()) << "the slot left over is cleared";
    // The selection goes back to the first entry rather than staying at slot 3, and the shelf
    // follows it from 9 to 2.
    EXPECT_EQ(store.selected, 1);
    EXPECT_EQ(store.curshelf, 2) << "the first entry's shelf";
}

TEST(EntryEditing, RemovingTheLastEntryLeavesNothingSelected) {
    EntryStore store = storeOf(1);
    store.selected = 1;
    store.curshelf = 2;
    EXPECT_EQ(removeEntry(store, 1), "E1");
    EXPECT_EQ(store.entrycount, 0);
    // Selection 0 stands for no entry, as slots start at 1.
    EXPECT_EQ(store.selected, 0);
    EXPECT_EQ(store.curshelf, 2);
    EXPECT_TRUE(store.entryname[1].empty());
    EXPECT_TRUE(store.entrypath[1].empty());
    // A refused removal must also leave the count at 0 rather than take it below.
    EXPECT_FALSE(removeEntry(store, 1)) << "an empty store has nothing to remove";
    EXPECT_EQ(store.entrycount, 0);
}
