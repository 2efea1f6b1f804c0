/*
 * Keeps the entry tables in step and answers the searches made over them. Reads and writes of a
 * whole entry go through all eight tables, so a slot never mixes two entries. The searches walk
 * slots 1 to entrycount; those for a selection skip free slots, while the shelf searches count
 * them. Except for newgame, which may raise the count, they leave the store unchanged and return
 * an index or shelf for the caller to apply.
 */
#include "thezorvel/engine/entry_store.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/core/numbers.h"

namespace thezorvel {

Entry EntryStore::entry(int i) const {
    // Index 1000 therefore reads as a default entry, which removeEntry relies on when it shifts a
    // full store.
    if (i < 0 || i > kMaxEntries) return Entry{};
    return Entry{entryname[i], entrypath[i],  entryargs[i],     entrymp3[i],
                 entrywav[i],  entryshelf[i], entryreadname[i], entryplayonce[i]};
}

void EntryStore::setEntry(int i, const Entry& e) {
    if (i < 1 || i > kMaxEntries) throw std::out_of_range("entry " + std::to_string(i));
    entryname[i] = e.name;
    entrypath[i] = e.path;
    entryargs[i] = e.args;
    entrymp3[i] = e.mp3;
    entrywav[i] = e.wav;
    entryshelf[i] = e.shelf;
    entryreadname[i] = e.readname;
    entryplayonce[i] = e.playonce;
}

void EntryStore::swapEntries(int a, int b) {
    // Both indexes are checked before the first swap, so a refused call changes nothing.
    if (a < 1 || a > kMaxEntries || b < 1 || b > kMaxEntries) {
        throw std::out_of_range("entries " + std::to_string(a) + " and " + std::to_string(b));
    }
    std::swap(entryname[a], entryname[b]);
    std::swap(entrypath[a], entrypath[b]);
    std::swap(entryargs[a], entryargs[b]);
    std::swap(entrymp3[a], entrymp3[b]);
    std::swap(entrywav[a], entrywav[b]);
    std::swap(entryshelf[a], entryshelf[b]);
    std::swap(entryreadname[a], entryreadname[b]);
    std::swap(entryplayonce[a], entryplayonce[b]);
}

// The current shelf is left as it was; only the tables, the count and the selection are reset.
void EntryStore::clear() {
    for (int i = 0; i <= kMaxEntries; ++i) {
        entryname[i].clear();
        entrypath[i].clear();
        entryargs[i].clear();
        entrymp3[i].clear();
        entrywav[i].clear();
        entryshelf[i] = 0;
        entryreadname[i] = 0;
        entryplayonce[i] = 0;
    }
    entrycount = 0;
    selected = 0;
}

namespace {

bool isCandidate(const EntryStore& store, int i, int shelf) {
    return store.isNamed(i) && store.entryshelf[i] == shelf;
}

}  // namespace

// With 5 slots and `temp` 3, direction 1 tries 4, 5, 1, 2 and direction -1 tries 2, 1, 5, 4. The
// bounds are clamped to the slots in use, so a `temp` of 0 simply searches them all.
int nextselected(const EntryStore& store, int temp, int temp2, int temp3) {
    const int count = store.entrycount;
    if (temp2 == 1) {
        for (int i = std::max(temp + 1, 1); i <= count; ++i)
            if (isCandidate(store, i, temp3)) return i;
        for (int i = 1; i <= std::min(temp - 1, count); ++i)
            if (isCandidate(store, i, temp3)) return i;
    } else if (temp2 == -1) {
        for (int i = std::min(temp - 1, count); i >= 1; --i)
            if (isCandidate(store, i, temp3)) return i;
        for (int i = count; i >= std::max(temp + 1, 1); --i)
            if (isCandidate(store, i, temp3)) return i;
    }
    return temp;
}

int checkshelf(const EntryStore& store, int temp) {
    for (int i = 1; i <= store.entrycount; ++i)
        if (store.entryshelf[i] == temp) return 1;
    return 0;
}

// Unlike the entry search this one does not wrap: past the first or last shelf it stays on the
// current one.
int nextshelf(const EntryStore& store, int temp) {
    if (temp == -1) {
        for (int s = store.curshelf - 1; s >= kFirstShelf; --s)
            if (checkshelf(store, s)) return s;
    } else if (temp == 1) {
        for (int s = store.curshelf + 1; s <= kLastShelf; ++s)
            if (checkshelf(store, s)) return s;
    }
    return store.curshelf;
}

int newgame(EntryStore& store) {
    // Free slots are looked for before the limit is tested, so a store with 999 slots can still
    // take an entry while one of them is unnamed.
    for (int i = 1; i <= store.entrycount; ++i)
        if (store.entryname[i].empty()) return i;
    if (store.entrycount >= kMaxEntries) return 0;
    // The new slot has no name yet, so a second call before it is filled returns the same index.
    return ++store.entrycount;
}

int firstSelection(const EntryStore& store) {
    for (int i = 1; i <= store.entrycount; ++i)
        if (isCandidate(store, i, kFirstShelf)) return i;
    // Slot 1 is the fallback whatever its shelf, and even when it is free.
    return store.entrycount >= 1 ? 1 : 0;
}

std::string listLine(const EntryStore& store, int i) {
    const Entry e = store.entry(i);
    return e.name + " (" + platform::numberText(e.shelf) + ") " + e.path + " " + e.args;
}

std::vector<std::string> drawlist1(const EntryStore& store) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(store.entrycount));
    // Free slots get a line too, since leaving one out would shift every later position away from
    // its slot.
    for (int i = 1; i <= store.entrycount; ++i) lines.push_back(listLine(store, i));
    return lines;
}

}  // namespace thezorvel
