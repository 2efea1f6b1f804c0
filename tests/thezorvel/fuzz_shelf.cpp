/*
 * Reads any bytes as a shelf file, checks the entry count and shelf ranges, then writes the result
 * out and reads it back. A failed check aborts, which a fuzzer reports as a crash.
 */
#include "fuzz_shelf.h"

#include <cstdlib>
#include <string_view>

#include "thezorvel/engine/shelf_file.h"

namespace zorvel_fuzz {

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

int fuzzShelfReader(const std::uint8_t* data, std::size_t size) {
    static thezorvel::EntryStore store;  // large: kept between runs
    // The static store still holds the previous input's entries, which would otherwise mix into
    // this run.
    store.clear();
    thezorvel::readShelfText(std::string_view(reinterpret_cast<const char*>(data), size), store);
    require(store.entrycount >= 0 && store.entrycount <= thezorvel::kMaxEntries);
    for (int i = 1; i <= store.entrycount; ++i) {
        require(store.entryshelf[i] >= thezorvel::kFirstShelf &&
                store.entryshelf[i] <= thezorvel::kLastShelf);
    }
    // What was read writes back and reads again the same.
    thezorvel::EntryStore again;
    const thezorvel::ShelfRead reread =
        thezorvel::readShelfText(thezorvel::shelfText(store), again);
    require(!reread.damaged && again.entrycount == store.entrycount);
    return 0;
}

}  // namespace zorvel_fuzz
