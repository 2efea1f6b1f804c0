/*
 * Builds a game around recorded sound, pointer and window services in a temporary folder of its
 * own, and drives it as a player would. Tests set up a level, move the pointer or set a stroke
 * directly, then read what the device logged. The clock of the log is the loop's, so entries carry
 * the loop's time.
 */
#include "tests/ombrisa/game_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace ombrisa_test {

GameTest::GameTest() {
    loop.scheduler = &scheduler;
    device.clock = &loop.now;
    std::string pattern = (std::filesystem::temp_directory_path() / "ombrisa-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    folder = pattern;
    game = std::make_unique<ombrisa::Game>(
        ombrisa::Services{scheduler, device, pointer, random, voices, window, folder,
                          [this](const std::string& problem) { problems.push_back(problem); },
                          [this](const std::string& problem) { told.push_back(problem); }});
}

GameTest::~GameTest() {
    // The game goes first, while its folder and services still exist. The error code keeps a
    // failed removal from throwing out of the destructor.
    game.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::vector<std::string> GameTest::sounds() const {
    const std::string recordings = folder + "/sounds2/";
    std::vector<std::string> result;
    // Copied, so cutting the folder from the entry leaves the device's log intact.
    for (std::string entry : device.log) {
        const auto at = entry.find(recordings);
        if (at != std::string::npos) entry.erase(at, recordings.size());
        result.push_back(entry);
    }
    return result;
}

std::vector<std::string> GameTest::soundsWith(const std::string& part) const {
    std::vector<std::string> result;
    for (const std::string& entry : sounds())
        if (entry.find(part) != std::string::npos) result.push_back(entry);
    return result;
}

void GameTest::playLevel(int level, int difficulty, const std::string& mission) {
    auto& levels = g().levels;
    levels.level = level;
    levels.difficulty = difficulty;
    // The table is looked up by level and difficulty, so both must be set before.
    ombrisa::applyLevelTable(levels);
    levels.mission = mission;
    g().menu = {};
}

void GameTest::push(double dx, double dy) {
    if (pointer.warped) {
        // The desktop's answer to the warp comes before the player's next move.
        pointer.warped = false;
        pointerX = pointer.at.x;
        pointerY = pointer.at.y;
        g().Form_MouseMove(0, 0, pointerX, pointerY);
    }
    pointerX += dx;
    pointerY += dy;
    g().Form_MouseMove(0, 0, pointerX, pointerY);
}

// Moves events times per tick, so 3 ticks of 2 events at dx 5 cover 30 units.
void GameTest::drag(double dx, double dy, int ticks, int events) {
    for (int t = 0; t < ticks; ++t) {
        for (int e = 0; e < events; ++e) push(dx, dy);
        g().Timer1_Timer();
    }
}

// Skips press and movement, so the only pointer warp is the release's.
void GameTest::cast(const std::string& straight, const std::string& diag) {
    g().stroke.drawing = 1;
    g().stroke.straightstroke = straight;
    g().stroke.diagstroke = diag;
    release();
}

}  // namespace ombrisa_test
