// libFuzzer target for the top-10 list reply: a reply that is no list leaves
// the list as it was; a list that is read writes back to a file that reads
// again the same, so an upload never spoils the list it came from.
#include <cstdlib>
#include <string_view>

#include "platform/core/numbers.h"
#include "platform/core/textfile.h"
#include "support/fuzz_input_file.h"
#include "turvane/shell/top_ten_file.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Scores are compared as the file prints them (15 significant digits), so a
// longer score read from a server counts as kept once it is written.
bool same(const turvane::TopTenList& a, const turvane::TopTenList& b) {
    for (int place = 1; place <= turvane::kTopTenPlaces; ++place) {
        if (platform::numberText(a.hsscores[place]) != platform::numberText(b.hsscores[place]))
            return false;
    }
    return a.hsids == b.hsids && a.hsnames == b.hsnames && a.hsfile == b.hsfile;
}

turvane::TopTenList earlierList() {
    turvane::TopTenList list;
    list.hsfile = "hs2-3.txt";
    list.hsids[4] = "9";
    list.hsscores[4] = 77;
    list.hsnames[4] = "Earlier";
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static testsupport::FuzzInputFile file("temp.t");
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const turvane::TopTenList before = earlierList();
    turvane::TopTenList list = before;
    if (turvane::readTopTenList(reply, list) == 0) {
        require(same(list, before));
        return 0;
    }
    require(list.hsfile == before.hsfile);
    turvane::writeTopTenFile(file.path(), list);
    const std::string written = platform::readWholeFile(file.path());
    turvane::TopTenList again = earlierList();
    require(turvane::readTopTenList(written, again) == 1 && same(again, list));
    return 0;
}
