#include "fuzz_seeds.h"

#include <filesystem>

#include "fixture.h"
#include "platform/core/atomic_save.h"
#include "platform/core/textfile.h"

namespace velloq::test {

namespace {

namespace fs = std::filesystem;

std::string failed(const std::string& seed, const FileOutcome& outcome) {
    return seed + ": " + outcome.spoken + " " + outcome.detail;
}

// A fresh folder for one seed's world, holding nothing yet.
fs::path emptyFolder(const fs::path& folder, const std::string& seed) {
    const fs::path scratch = folder / (seed + ".scratch");
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    return scratch;
}

// The world written by the game as map 1 of `scratch` and read back as its
// mission begins in `check`, then kept as `seed`.
std::optional<std::string> writeMapSeed(World& world, Game& check, const fs::path& scratch,
                                        const fs::path& seed) {
    const FileOutcome saved = world.game().savemap(1);
    if (!saved.ok) return failed(seed.filename(), saved);
    const FileOutcome begun = check.beginmission(1);
    if (!begun.ok) return failed(seed.filename(), begun);
    fs::copy_file(scratch / "map1", seed, fs::copy_options::overwrite_existing);
    return std::nullopt;
}

// The game in `check` saved, its CRs dropped (the reader takes either line
// end), loaded back and kept as `seed`.
std::optional<std::string> writeSaveSeed(Game& check, const fs::path& scratch,
                                         const fs::path& seed) {
    const FileOutcome saved = check.savegame("crlf");
    if (!saved.ok) return failed(seed.filename(), saved);
    std::string text = platform::readWholeFile((scratch / "crlf").string());
    std::erase(text, '\r');
    platform::saveFileAtomically((scratch / "lf").string(), text);
    const FileOutcome loaded = check.loadgame("lf");
    if (!loaded.ok) return failed(seed.filename(), loaded);
    fs::copy_file(scratch / "lf", seed, fs::copy_options::overwrite_existing);
    return std::nullopt;
}

std::optional<std::string> writeTinySeeds(const fs::path& folder) {
    const fs::path scratch = emptyFolder(folder, "map_tiny");
    World world({"@"}, scratch.string());
    Game check(scratch.string());
    return writeMapSeed(world, check, scratch, folder / "map_tiny");
}

std::optional<std::string> writeSmallSeeds(const fs::path& folder) {
    const fs::path scratch = emptyFolder(folder, "map_small");
    // Rooms of every tile kind; the switch at (4,2) opens the door below it.
    World world({"#######",  //
                 "#@.s,o#",  //
                 "#Lkc.x#",  //
                 "#######"},
                scratch.string());
    world.addNpc(kArmedGuard, 5, 3, kLeft);
    world.addLink(4, 2, 4, 3);
    Game check(scratch.string());
    if (auto problem = writeMapSeed(world, check, scratch, folder / "map_small")) return problem;
    return writeSaveSeed(check, scratch, folder / "save_small");
}

std::optional<std::string> writeInProgressSeed(const fs::path& folder) {
    Game game(folder.string());
    const FileOutcome begun = game.beginmission(2);
    if (!begun.ok) return failed("save_in_progress", begun);
    if (!game.step(kRight) || !game.step(kRight) || !game.timejump("1"))
        return "save_in_progress: the moves were refused";
    const FileOutcome saved = game.savegame("save_in_progress");
    if (!saved.ok) return failed("save_in_progress", saved);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> writeFuzzSeeds(const std::string& folder) {
    const fs::path at(folder);
    for (auto write : {writeTinySeeds, writeSmallSeeds, writeInProgressSeed}) {
        if (auto problem = write(at)) return problem;
    }
    for (const char* seed : {"map_tiny", "map_small"})
        fs::remove_all(at / (std::string(seed) + ".scratch"));
    return std::nullopt;
}

}  // namespace velloq::test
