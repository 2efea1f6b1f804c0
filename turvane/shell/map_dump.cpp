/*
 * Writes the current map as text, one letter a tile, when the backquote key is pressed. mapDumpKey
 * builds the path and calls writeMapDump, which writes the lines mapDumpLines puts together from
 * cellText. The game state is only read, and a file error comes back as a value, so the key
 * handler can speak of it.
 */
#include "turvane/shell/map_dump.h"

#include <algorithm>

#include "platform/core/textfile.h"

namespace turvane {
namespace {

constexpr const char* kTitle = "Text read out of the current game";
constexpr const char* kLegend[] = {
    "L = Land that can be built upon",
    "W = Water you can't build on",
    "P = Path enemies travel",
    "R = Rifle tower",
    "C = Cannon tower",
    "S = Sniper tower",
    "M = Microwave tower",
    "F = Frost tower",
    "V = Relativity tower",
};

// A tile code's letter; none for edge or anything else.
std::string tileLetter(int code) {
    // Land and grass share a letter, as the legend has one entry for both.
    switch (code) {
        case tiles::kLand:
        case tiles::kGrass:
            return "L";
        case tiles::kPath:
            return "P";
        case tiles::kWater:
            return "W";
        default:
            return "";
    }
}

std::string towerLetter(int type) {
    static constexpr const char* kLetters[] = {"", "R", "C", "S", "M", "F", "V"};
    // Checked before the lookup, so a type outside 1..6 cannot index past kLetters.
    if (type < towers::kRifle || type > towers::kRelativity) return "";
    return kLetters[type];
}

// Starts from the ground's letter and lets a tower standing there replace it: a cannon tower on
// land gives "C". If several slots name the same tile, the last one with a known type wins.
std::string cellText(const GameState& state, int x, int y) {
    std::string cell = tileLetter(state.map.tilemap(x, y));
    const int towercount = std::min(state.game.towercount, kMaxTowers);
    for (int slot = 1; slot <= towercount; ++slot) {
        const Tower& tower = state.towers[slot];
        if (tower.towerx != x || tower.towery != y) continue;
        const std::string letter = towerLetter(tower.towertype);
        if (!letter.empty()) cell = letter;
    }
    return cell;
}

}  // namespace

std::vector<std::string> mapDumpLines(const GameState& state) {
    std::vector<std::string> lines{kTitle, ""};
    // The grids end at 21, one tile beyond the largest map.
    const int width = std::min(state.map.mapwidth, kMaxMapSize);
    const int height = std::min(state.map.mapheight, kMaxMapSize);
    // The border ring is left out, so a 20 by 20 map gives 18 rows for y 2 to 19. A map of height
    // 2 or less gives none, and only title and legend remain.
    for (int y = 2; y <= height - 1; ++y) {
        std::string line;
        for (int x = 2; x <= width - 1; ++x) line += cellText(state, x, y);
        lines.push_back(line);
    }
    lines.push_back("");
    lines.insert(lines.end(), std::begin(kLegend), std::end(kLegend));
    return lines;
}

// Returns nothing on success and the error's text on failure. The commit comes after the last
// line, and a FileError from any step, opening included, ends up in the catch.
std::optional<std::string> writeMapDump(const GameState& state, const std::string& path) {
    try {
        platform::TextFileWriter out(path);
        for (const std::string& line : mapDumpLines(state)) out.line(line);
        out.commit();
        return std::nullopt;
    } catch (const platform::FileError& error) {
        return error.what();
    }
}

KeyFlow mapDumpKey(KeyServices& services, int KeyCode) {
    if (KeyCode != keys::kBackquote) return KeyFlow::Continue;
    const std::string path = services.platform.process.programFolder() + "/" + kMapDumpFile;
    // An empty result means success, hence the negation; the error text itself is not spoken.
    const bool written = !writeMapDump(services.state, path).has_value();
    // The acknowledgement is the life-lost sound; a failed write is told in
    // words instead, and the game goes on.
    services.speaker().replace(written ? "lifelost.wav" : "mapnotwritten.wav", 20);
    return KeyFlow::EndPress;
}

}  // namespace turvane
