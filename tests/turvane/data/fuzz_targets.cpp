/*
 * Turns raw bytes into text for the map and slot readers and aborts when something they accept
 * breaks a limit. Refused input returns 0 at once, since refusing is a correct answer. An accepted
 * map goes through loadmap before its directions are checked, and an accepted slot has its sizes,
 * counts and positions checked before it may be written out and read back.
 */
#include "turvane/data/fuzz_targets.h"

#include <cstdlib>
#include <string_view>

#include "turvane/engine/map_file.h"
#include "turvane/engine/saved_games.h"

namespace turvane_fuzz {

namespace {

std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Aborts instead of using assert, so the checks also hold in builds that define NDEBUG.
void require(bool condition) {
    if (!condition) std::abort();
}

bool inGrid(int x, int y) {
    return turvane::Grid<int>::contains(x, y);
}

}  // namespace

int fuzzMapReader(const std::uint8_t* data, std::size_t size) {
    const turvane::MapRead read = turvane::readMapText(asText(data, size));
    if (!read.map) return 0;
    const turvane::MapData& m = *read.map;
    require(m.width >= 3 && m.width <= 21 && m.height >= 3 && m.height <= 21);
    turvane::MapState map;
    turvane::loadmap(map, m);
    for (int x = 1; x <= m.width; ++x) {
        for (int y = 1; y <= m.height; ++y) {
            const int dir = map.pathdir(x, y);
            // Checks every cell of the map, on the path or not.
            require(inGrid(x + turvane::dirs::dx(dir), y + turvane::dirs::dy(dir)));
        }
    }
    return 0;
}

int fuzzSlotReader(const std::uint8_t* data, std::size_t size) {
    static const turvane::GameState current;
    const turvane::SlotRead read = turvane::readSlotText(asText(data, size), current);
    if (read.status == turvane::SlotRead::Status::kDamaged) return 0;
    const turvane::GameState& s = read.state;
    require(s.map.mapwidth >= 3 && s.map.mapwidth <= 21);
    require(s.map.mapheight >= 3 && s.map.mapheight <= 21);
    // The counts are checked before the loops below use them as bounds for the tables.
    require(s.game.towercount >= 0 && s.game.towercount <= turvane::kMaxTowers);
    require(s.game.monstercount >= 0 && s.game.monstercount <= turvane::kMaxMonsters);
    for (int i = 1; i <= s.game.towercount; ++i) {
        const turvane::Tower& t = s.towers[i];
        require(inGrid(t.towerx, t.towery));
        require(t.towertarget >= 0 && t.towertarget <= turvane::kMaxMonsters);
    }
    for (int i = 1; i <= s.game.monstercount; ++i)
        require(inGrid(s.monsters[i].monsterx, s.monsters[i].monstery));
    // Whatever loads saves in a form that loads again.
    if (read.status == turvane::SlotRead::Status::kRead) {
        // Only a slot with status kRead has to survive the round trip; the other accepted statuses
        // stop at the limits above.
        turvane::SaveChecks checks;
        require(turvane::readSlotText(turvane::slotText(s, checks), current).status ==
                turvane::SlotRead::Status::kRead);
    }
    return 0;
}

}  // namespace turvane_fuzz
