/*
 * Builds the file name that identifies one top-10 list.
 */
#include "turvane/shell/top_ten_list.h"

namespace turvane {

std::string topTenFileName(int gamemode, int map, int difficulty) {
    static constexpr std::array<const char*, 7> kPrefixes = {"",    "hs",   "hsSD", "hsK",
                                                             "hsJ", "hsSP", "hsA"};
    // The range test guards the array index: mode 2, map 2, difficulty 3 gives "hsSD2-3.txt", mode
    // 9 gives "2-3.txt".
    const char* prefix = gamemode >= 1 && gamemode <= 6 ? kPrefixes[gamemode] : "";
    return prefix + std::to_string(map) + "-" + std::to_string(difficulty) + ".txt";
}

}  // namespace turvane
