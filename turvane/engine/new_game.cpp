/*
 * Turns the menus' choices into a running game. newgame checks the choices and reads the map file
 * before its first write to the state, so an early return needs no undoing. From there the order
 * matters: the default field must be down before loadmap lays the file's map over it, and
 * placeVirtualMouse works from the map size that results.
 */
#include "turvane/engine/new_game.h"

#include "common/pointer_routines.h"
#include "turvane/engine/map_file.h"

namespace turvane {

namespace {

constexpr int kDefaultFieldSize = 12;

// The field a new game lays before its map file: land ringed by edge, with one
// path tile. Tiles the map file does not cover keep it.
void layDefaultField(MapState& map) {
    map.mapwidth = kDefaultFieldSize;
    map.mapheight = kDefaultFieldSize;
    // Tiles count from 1; row and column 0 are left alone here, and newgame sets (0, 0) itself.
    for (int x = 1; x <= kDefaultFieldSize; ++x) {
        for (int y = 1; y <= kDefaultFieldSize; ++y) {
            const bool border =
                x == 1 || x == kDefaultFieldSize || y == 1 || y == kDefaultFieldSize;
            map.tilemap(x, y) = border ? tiles::kEdge : tiles::kLand;
        }
    }
    map.tilemap(5, 5) = tiles::kPath;
}

}  // namespace

StartPurse startPurse(int difficulty, int gamemode) {
    StartPurse purse;
    switch (difficulty) {
        case difficulties::kEasy:
            purse = {145, 20};
            break;
        case difficulties::kMedium:
            purse = {140, 15};
            break;
        case difficulties::kHard:
            purse = {135, 10};
            break;
        // An unknown difficulty keeps zero money and zero lives; newgame refuses such a value
        // before calling.
        default:
            break;
    }
    // The mode acts on the difficulty's values, so it must come second: medium with four kings
    // starts with 140 + 50 = 190 money and 15 lives.
    if (gamemode == modes::kSuddenDeath) purse.lives = 1;
    if (gamemode == modes::kFourKings) purse.money += 50;
    return purse;
}

void placeVirtualMouse(GameState& state) {
    CursorState& c = state.cursor;
    const double width = state.map.mapwidth;
    const double height = state.map.mapheight;
    // Without a size the divisions below have no meaning, so the mouse stays where it was.
    if (width <= 0 || height <= 0) return;
    // Range divided by map size is one tile's share: a range of 0 to 600 over 12 tiles puts column
    // 2 at 100 and row 11 at 550.
    c.mousevx = (c.mousexmax - c.mousexmin) / width * 2;
    c.mousevy = (c.mouseymax - c.mouseymin) / height * (height - 1);
}

void parkPointer(const GameState& state, platform::Pointer& pointer) {
    common::MoveMouseCursor(pointer, static_cast<int>(roundEven(state.cursor.screenwpx / 2.0)),
                            static_cast<int>(roundEven(state.cursor.screenhpx / 2.0)));
}

std::optional<std::string> newgame(GameState& state, platform::Random& random,
                                   platform::Pointer& pointer, const std::string& folder) {
    const MenuChoices& chosen = state.choices;
    if (chosen.chosenmap < 1 || chosen.chosenmap > kMapCount)
        return "there is no map " + std::to_string(chosen.chosenmap);
    if (chosen.chosenmode < 1 || chosen.chosenmode > modes::kCount)
        return "there is no game mode " + std::to_string(chosen.chosenmode);
    if (chosen.chosendifficulty < 1 || chosen.chosendifficulty > difficulties::kCount)
        return "there is no difficulty " + std::to_string(chosen.chosendifficulty);
    const MapRead read = readMapFile(mapFileName(chosen.chosenmap, folder));
    if (!read.map) return read.error;

    RunningGame& game = state.game;
    game.difficulty = chosen.chosendifficulty;
    state.map.mapnumber = chosen.chosenmap;
    game.gamemode = chosen.chosenmode;
    // For a draw from 0 up to but not including 1 the id runs from 1 to 999999, the highest
    // readSlotText accepts, and never meets its -1 for a game without an id.
    game.gameid = static_cast<int>(Int(random.next() * 999999)) + 1;
    state.map.tilemap(0, 0) = 0;
    layDefaultField(state.map);
    game.waveclock = 0;
    game.frozen = 0;
    game.gamefinished = 0;
    game.level = 0;
    const StartPurse purse = startPurse(game.difficulty, game.gamemode);
    game.money = purse.money;
    game.lives = purse.lives;
    game.score = 0;
    game.monstercount = 0;
    game.towercount = 0;
    state.menu.menustate = menus::kPlaying;
    loadmap(state.map, *read.map);
    placeVirtualMouse(state);
    parkPointer(state, pointer);
    return std::nullopt;
}

}  // namespace turvane
