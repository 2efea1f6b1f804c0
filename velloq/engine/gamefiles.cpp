// Loading and saving through scratch states: a map or saved game is read
// whole and checked before it replaces the running game, and a save lands by
// replacing the old file only once it is written completely.
#include "platform/core/textfile.h"
#include "velloq/engine/game.h"
#include "velloq/engine/mapfile.h"
#include "velloq/engine/savefile.h"

namespace velloq {

namespace {

constexpr const char* kSaveFailed = "The game could not be saved.";
constexpr const char* kSaveMissing = "That file cannot be found within the Velloq directory.";
constexpr const char* kSaveUnreadable = "That file cannot be read.";
constexpr const char* kSaveDamaged =
    "That file is not a Velloq saved game, or it is damaged.  Nothing was loaded.";

}  // namespace

std::string Game::mapPath(int mission) const {
    return folder_ + "/map" + std::to_string(mission);
}

FileOutcome Game::readMapInto(State& scratch, int mission) const {
    const std::string name = "map" + std::to_string(mission);
    try {
        platform::TextFileReader file(mapPath(mission));
        LineReader in(file);
        readMap(in, scratch);
    } catch (const platform::FileError& e) {
        return FileOutcome::failure(
            "The map file " + name + " cannot be found in the Velloq directory.", e.what());
    } catch (const FileFormatError& e) {
        return FileOutcome::failure(
            "The map file " + name + " is damaged, so the mission cannot start.", e.what());
    }
    // The file's event values are never used: every mission starts with none.
    for (int i = 1; i <= kLastEvent; ++i) {
        scratch.events.evflag[i] = -1;
        scratch.events.evtext[i].clear();
    }
    scratch.clock = Clock{};
    SelfTimelines& sv = scratch.selves;
    sv.selfcount = 0;
    sv.selfx[0][0] = scratch.map.startx;
    sv.selfy[0][0] = scratch.map.starty;
    sv.selfact[0][0] = kStandStill;
    sv.selfcarry[0][0] = 0;
    sv.selfstamp[0][0] = 0;
    scratch.cursor.cursorx = scratch.map.startx;
    scratch.cursor.cursory = scratch.map.starty;
    return {};
}

FileOutcome Game::loadmap(int temp) {
    auto scratch = std::make_unique<State>(*state_);
    FileOutcome outcome = readMapInto(*scratch, temp);
    if (!outcome.ok) return outcome;
    *state_ = std::move(*scratch);
    drawscreen();
    return outcome;
}

FileOutcome Game::beginmission(int temp) {
    auto scratch = std::make_unique<State>(*state_);
    for (auto& tick : scratch->selves.selfact) tick.fill(kAbsent);
    FileOutcome outcome = readMapInto(*scratch, temp);
    if (!outcome.ok) return outcome;
    scratch->flow.mission = temp;
    scratch->flow.menustate = 0;
    scratch->flow.menuitem = 0;
    *state_ = std::move(*scratch);
    drawscreen();
    return outcome;
}

FileOutcome Game::savemap(int temp) {
    try {
        platform::TextFileWriter out(mapPath(temp));
        writeMap(*state_, out);
        out.commit();
    } catch (const platform::FileError& e) {
        return FileOutcome::failure("The map could not be saved.", e.what());
    }
    return {};
}

FileOutcome Game::savegame(std::string_view tempm) {
    if (auto refusal = saveNameRefusal(tempm)) return FileOutcome::failure(*refusal);
    try {
        platform::TextFileWriter out(folder_ + "/" + std::string(tempm));
        writeSave(*state_, out);
        out.commit();
    } catch (const platform::FileError& e) {
        return FileOutcome::failure(kSaveFailed, e.what());
    }
    return {};
}

FileOutcome Game::loadgame(std::string_view tempm) {
    if (auto refusal = saveNameRefusal(tempm)) return FileOutcome::failure(*refusal);
    const std::string path = folder_ + "/" + std::string(tempm);
    if (!platform::fileExists(path)) return FileOutcome::failure(kSaveMissing);
    std::string text;
    try {
        text = platform::readWholeFile(path);
    } catch (const platform::FileError& e) {
        return FileOutcome::failure(kSaveUnreadable, e.what());
    }

    auto scratch = std::make_unique<State>(*state_);
    try {
        platform::TextFileReader head = platform::TextFileReader::fromText(text);
        LineReader first(head);
        const std::string version = first.text();
        const int mission = saveMission(version, first.text());
        // The links and the start tile come from the mission's map.
        FileOutcome map = readMapInto(*scratch, mission);
        if (!map.ok) return map;
        platform::TextFileReader body = platform::TextFileReader::fromText(std::move(text));
        LineReader in(body);
        readSave(in, *scratch);
    } catch (const FileFormatError& e) {
        return FileOutcome::failure(kSaveDamaged, e.what());
    }
    // The player enters the loaded game where its current self stands.
    const int t = scratch->clock.tick;
    scratch->cursor.cursorx = scratch->selves.selfx[t][scratch->selves.selfcount];
    scratch->cursor.cursory = scratch->selves.selfy[t][scratch->selves.selfcount];
    *state_ = std::move(*scratch);
    drawscreen();
    return {};
}

}  // namespace velloq
