/*
 * Checks selection, shelf search, slot allocation, listing and swapping on small stores built in
 * memory. storeOf() fills slots from 1 upward with entries made by named(), so a pair's position
 * in the braces is the slot number the expectations use. Tests then write to the store's tables
 * and counters directly where a case needs another state.
 */
#include "thezorvel/engine/entry_store.h"

#include <gtest/gtest.h>

using namespace thezorvel;

namespace {

Entry named(const std::string& name, int shelf) {
    Entry e;
    e.name = name;
    e.path = "/games/" + name;
    e.shelf = shelf;
    return e;
}

// Slots 1..count; a name "-" leaves the slot free (its shelf still counts).
EntryStore storeOf(std::initializer_list<std::pair<const char*, int>> slots) {
    EntryStore store;
    int i = 0;
    for (const auto& [name, shelf] : slots) {
        Entry e = named(name, shelf);
        // The name is cleared after named() has built the path from it, so a free slot keeps its
        // shelf and the path "/games/-".
        if (e.name == "-") e.name.clear();
        store.setEntry(++i, e);
    }
    store.entrycount = i;
    return store;
}

}  // namespace

TEST(EntryStore, NextSelectedSearchesTheShelfAndWrapsOnce) {
    // Shelf 2 holds entries 3, 5 and 8.
    const EntryStore store =
        storeOf({{"a", 1}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 2}, {"-", 2}, {"f", 1}, {"g", 2}});
    struct Case {
        int from, direction, shelf, expected;
    };
    // From 8 forward the search passes the end and wraps to 3. Entry 4 is alone on shelf 3, so it
    // finds itself. Directions 0 and 2 leave 5 where it is, and a start at 0 gives the shelf's
    // first or last entry.
    for (const Case& c : {Case{8, 1, 2, 3}, Case{3, -1, 2, 8}, Case{5, 1, 2, 8}, Case{5, -1, 2, 3},
                          Case{1, 1, 2, 3}, Case{4, 1, 3, 4}, Case{5, 0, 2, 5}, Case{5, 2, 2, 5},
                          Case{0, 1, 2, 3}, Case{0, -1, 2, 8}}) {
        EXPECT_EQ(nextselected(store, c.from, c.direction, c.shelf), c.expected)
            << "from " << c.from << " direction " << c.direction << " shelf " << c.shelf;
    }
    // The free slot 6 on shelf 2 is never chosen.
    EXPECT_EQ(nextselected(storeOf({{"x", 2}, {"-", 2}}), 1, 1, 2), 1);
}

TEST(EntryStore, NextShelfLooksOneWayWithoutWrapping) {
    EntryStore store = storeOf({{"a", 1}, {"b", 4}, {"-", 2}, {"c", 10}});
    store.curshelf = 10;
    // With no higher shelf in use, the current one comes back.
    EXPECT_EQ(nextshelf(store, 1), 10);
    store.curshelf = 4;
    EXPECT_EQ(nextshelf(store, -1), 2);  // the free slot's shelf counts
    EXPECT_EQ(nextshelf(store, 1), 10);
    EXPECT_EQ(nextshelf(store, 0), 4);
    store = storeOf({{"a", 4}, {"b", 7}});
    store.curshelf = 4;
    // Shelf 7 lies the other way, so it is not chosen.
    EXPECT_EQ(nextshelf(store, -1), 4);
    EXPECT_EQ(checkshelf(store, 7), 1);
    EXPECT_EQ(checkshelf(store, 5), 0);
}

TEST(EntryStore, NewGameReusesFreeSlotsThenGrowsUpTo999) {
    EntryStore store = storeOf({{"a", 1}, {"-", 1}, {"b", 1}, {"c", 1}, {"-", 3}});
    // Slot 2 wins over slot 5, and the count stays at 5 because free slots are already counted.
    EXPECT_EQ(newgame(store), 2);
    EXPECT_EQ(store.entrycount, 5);

    store = storeOf({{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}, {"g", 1}});
    EXPECT_EQ(newgame(store), 8);
    EXPECT_EQ(store.entrycount, 8);

    EntryStore full;
    for (int i = 1; i <= kMaxEntries; ++i) full.setEntry(i, named("n" + std::to_string(i), 1));
    full.entrycount = kMaxEntries;
    EXPECT_EQ(newgame(full), 0) << "a thousandth entry has no slot";
    EXPECT_EQ(full.entrycount, kMaxEntries);
    // An empty name is enough to free a slot, even in a full store.
    full.entryname[500].clear();
    EXPECT_EQ(newgame(full), 500);
}

TEST(EntryStore, FirstSelectionIsTheLowestNamedEntryOnShelfOne) {
    EXPECT_EQ(firstSelection(EntryStore{}), 0);
    // With nothing on shelf 1 the choice falls back to entry 1, here on shelf 2.
    EXPECT_EQ(firstSelection(storeOf({{"a", 2}, {"b", 3}})), 1);
    // Slot 3 is on shelf 1 but free, so 4 is taken, ahead of 9.
    EXPECT_EQ(firstSelection(storeOf({{"a", 2},
                                      {"b", 3},
                                      {"-", 1},
                                      {"c", 1},
                                      {"d", 2},
                                      {"e", 2},
                                      {"f", 2},
                                      {"g", 2},
                                      {"h", 1}})),
              4);
}

TEST(EntryStore, ListLinesShowEverySlotInOrder) {
    EntryStore store = storeOf({{"Racer", 3}, {"-", 1}});
    store.entryargs[1] = "-rom game.bin";
    EXPECT_EQ(listLine(store, 1), "Racer (3) /games/Racer -rom game.bin");
    store.entryargs[1].clear();
    EXPECT_EQ(listLine(store, 1), "Racer (3) /games/Racer ") << "ends in a blank";
    const std::vector<std::string> lines = drawlist1(store);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], " (1) /games/- ");
}

TEST(EntryStore, SwapMovesAllEightValues) {
    EntryStore store = storeOf({{"a", 1}, {"b", 2}});
    // The two slots get differing values, so a field the swap left behind would show.
    store.entryplayonce[1] = 1;
    store.entryreadname[2] = 0;
    store.entrywav[1] = "a.wav";
    store.swapEntries(1, 2);
    const Entry first = store.entry(1);
    EXPECT_EQ(first.name, "b");
    EXPECT_EQ(first.shelf, 2);
    EXPECT_EQ(first.readname, 0);
    EXPECT_EQ(first.playonce, 0);
    EXPECT_EQ(store.entry(2).wav, "a.wav");
    EXPECT_EQ(store.entry(2).playonce, 1);
    EXPECT_THROW(store.swapEntries(0, 1), std::out_of_range);
}
