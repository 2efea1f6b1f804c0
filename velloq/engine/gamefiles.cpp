// Loading and saving through scratch states: a map or saved game is read
// whole and checked before it replaces the running game, and a save lands by
// replacing the old file only once it is written completely.
#include <string>
#include <string_view>

#include "platform/core/bounded_read.h"
#include "platform/core/byte_order_mark.h"
#include "platform/core/textfile.h"
#include "velloq/engine/game.h"
#include "velloq/engine/mapfile.h"
#include "velloq/engine/savefile.h"

namespace velloq {

namespace {

// The largest map (100 x 100 named tiles, 20 characters over 1,000 ticks)
// comes to about 1 MB, and a saved game adds 51 selves over 1,000 ticks, about
// 3 MB in all: sixteen times each, rounded up. A larger file is refused from
// its size, before a byte of it is read.
constexpr std::uint64_t kMapFileCap = 16 * 1024 * 1024;
constexpr std::uint64_t kSaveFileCap = 48 * 1024 * 1024;

constexpr const char* kSaveMissing = "That file cannot be found within the Velloq directory.";
constexpr const char* kSaveDamaged =
    "That file is not a Velloq saved game, or it is damaged.  Nothing was loaded.";

// The first `count` lines of `text` with their line ends, as a line reader
// ends them (CR LF, a lone CR or a lone LF).
std::string_view firstLines(std::string_view text, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) return text;
        pos = end;
        if (text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return text.substr(0, pos);
}

// A failed save says why, as the player may be able to mend it (a full disk,
// a folder of that name, a folder that may not be written).
FileOutcome saveFailure(const std::string& what, const platform::FileError& e) {
    return FileOutcome::failure(what + " could not be saved: " + e.what() + ".", e.what());
}

}  // namespace

std::string Game::mapPath(int mission) const {
    return folder_ + "/map" + std::to_string(mission);
}

FileOutcome Game::readMapInto(State& scratch, int mission) const {
    const std::string name = "map" + std::to_string(mission);
    const std::string damaged =
        "The map file " + name + " is damaged, so the mission cannot start.";
    platform::FileRead file = platform::readBoundedFile(mapPath(mission), kMapFileCap);
    if (file.status == platform::FileRead::Status::TooLarge)
        return FileOutcome::failure(damaged, file.reason);
    if (file.status == platform::FileRead::Status::Missing)
        return FileOutcome::failure("The map file " + name +
                                    " cannot be found in the Velloq directory.");
    // Something else of that name (a folder, a pipe, a device) is told as
    // what it is: "cannot be found" would send the player looking for a
    // file that is there.
    if (!file.read())
        return FileOutcome::failure("The map file " + name + " cannot be read (" + file.reason +
                                        "), so the mission cannot start.",
                                    file.reason);
    try {
        platform::dropByteOrderMark(file.bytes);
        platform::TextFileReader text = platform::TextFileReader::fromText(std::move(file.bytes));
        LineReader in(text);
        readMap(in, scratch);
    } catch (const FileFormatError& e) {
        return FileOutcome::failure(damaged, e.what());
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
        return saveFailure("The map", e);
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
        return saveFailure("The game", e);
    }
    return {};
}

FileOutcome Game::loadgame(std::string_view tempm) {
    if (auto refusal = saveNameRefusal(tempm)) return FileOutcome::failure(*refusal);
    const std::string path = folder_ + "/" + std::string(tempm);
    platform::FileRead file = platform::readBoundedFile(path, kSaveFileCap);
    switch (file.status) {
        case platform::FileRead::Status::Missing:
            return FileOutcome::failure(kSaveMissing);
        case platform::FileRead::Status::Unreadable:
            // A folder, pipe or device of that name is there, and said so.
            return FileOutcome::failure("That file cannot be read (" + file.reason + ").",
                                        file.reason);
        case platform::FileRead::Status::TooLarge:
            return FileOutcome::failure(kSaveDamaged, file.reason);
        case platform::FileRead::Status::Read:
            break;
    }
    std::string text = std::move(file.bytes);
    platform::dropByteOrderMark(text);

    auto scratch = std::make_unique<State>(*state_);
    try {
        // Only the two head lines: a copy of the whole file would double
        // the memory a large one takes.
        platform::TextFileReader head =
            platform::TextFileReader::fromText(std::string(firstLines(text, 2)));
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
