// TheZorvel's entries: eight parallel tables indexed 1 to 999 (index 0 holds
// no entry), the count of slots in use, the selection and the current shelf,
// and the searches the keys, the editor and the preview timer make over them.
// A free slot is one inside the count whose name is empty.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace thezorvel {

inline constexpr int kMaxEntries = 999;
inline constexpr int kFirstShelf = 1;
inline constexpr int kLastShelf = 10;

// The eight values of one entry, which always move together.
struct Entry {
    std::string name;
    std::string path;
    std::string args;
    std::string mp3;
    std::string wav;
    int shelf = kFirstShelf;
    int readname = 1;  // 1: the name is spoken when the entry is selected
    int playonce = 0;  // 0: the preview loops; 1: it plays once
};

struct EntryStore {
    template <typename T>
    using Table = std::array<T, kMaxEntries + 1>;

    Table<std::string> entryname;
    Table<std::string> entrypath;
    Table<std::string> entryargs;
    Table<std::string> entrymp3;
    Table<std::string> entrywav;
    Table<int> entryshelf{};
    Table<int> entryreadname{};
    Table<int> entryplayonce{};

    int entrycount = 0;  // slots in use, free ones included; 0 to kMaxEntries
    int selected = 0;    // the selected slot; 0 while the store is empty
    int curshelf = kFirstShelf;

    // Index 0 or one outside the count reads as an empty entry.
    bool inUse(int i) const { return i >= 1 && i <= entrycount; }
    bool isNamed(int i) const { return inUse(i) && !entryname[i].empty(); }

    Entry entry(int i) const;
    // Throws std::out_of_range outside 1..kMaxEntries.
    void setEntry(int i, const Entry& e);
    // Exchanges all eight values of two slots.
    void swapEntries(int a, int b);
    void clear();
};

// The index of the nearest named entry on shelf `temp3` other than `temp`,
// searching in direction `temp2` (1 or -1) and wrapping once around the
// store; `temp` itself when there is none or the direction is neither.
int nextselected(const EntryStore& store, int temp, int temp2, int temp3);

// The nearest shelf below (`temp` -1) or above (1) the current one on which
// any slot stands, free ones included; the current shelf when there is none.
int nextshelf(const EntryStore& store, int temp);

// 1 when any slot stands on shelf `temp`, else 0.
int checkshelf(const EntryStore& store, int temp);

// The lowest free slot, or the slot after the last one (the count grows by
// one and the caller fills it at once). 0 when all kMaxEntries slots are in
// use and none is free: the store is full.
int newgame(EntryStore& store);

// What the store selects after loading: the lowest-indexed named entry on
// shelf 1, else 1; 0 for an empty store.
int firstSelection(const EntryStore& store);

// An entry as the editor's list shows it: name, " (", shelf, ") ", path, " ",
// arguments. An entry without arguments ends in a blank.
std::string listLine(const EntryStore& store, int i);

// The list line of every slot in index order: position p shows slot p + 1.
std::vector<std::string> drawlist1(const EntryStore& store);

}  // namespace thezorvel
