// The online top-10 list as the menus and the end-of-game report see it: the
// ten entries in memory, the list file's name, and the fetch that fills them
// (TopTenOnline; OfflineTopTen fails as a fetch does without a connection).
#pragma once

#include <array>
#include <string>

namespace turvane {

inline constexpr int kTopTenPlaces = 10;

// Entries 1 to 10; element 0 holds nothing. Place 1 is the highest score.
struct TopTenList {
    std::array<std::string, kTopTenPlaces + 1> hsids;
    std::array<double, kTopTenPlaces + 1> hsscores{};
    std::array<std::string, kTopTenPlaces + 1> hsnames;
    std::string hsfile;  // "hsSD2-3.txt": the list of a game mode, map and difficulty
};

// The list file of a game mode (1..6), map and difficulty; an empty prefix
// for a mode outside 1..6.
std::string topTenFileName(int gamemode, int map, int difficulty);

class TopTenFetch {
  public:
    virtual ~TopTenFetch() = default;
    // grabhighscorelist: fetches the list file named by list.hsfile into the
    // list's entries. Returns ok2: 1 when a list was read, 0 when not.
    virtual int grabhighscorelist(TopTenList& list) = 0;
};

class OfflineTopTen final : public TopTenFetch {
  public:
    int grabhighscorelist(TopTenList&) override { return 0; }
};

}  // namespace turvane
