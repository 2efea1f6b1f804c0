// The game's files: what start-up reads (with the start values and sounds the
// first tick needs), and the saves that follow a new best level or threshold.
// A save that fails is shown to the player and the game goes on with what it
// holds. A file that was there at start but could not be read is shown too,
// and never saved over.
#include "ombrisa/engine/files.h"
#include "ombrisa/engine/game.h"
#include "platform/core/leftover_temporaries.h"
#include "platform/core/textfile.h"

namespace ombrisa {

void Game::writeversion() {
    version = kVersion;
    try {
        // In the folder the program was started from, which need not be its own.
        writeVersion("myversion.txt", version);
    } catch (const platform::FileError& error) {
        tell(std::string("The version file could not be written: ") + error.what() + ".");
    }
}

void Game::removeLeftoverTemporaries() {
    platform::removeLeftoverTemporaries(s_.folder, {"settings.ini", "progress.ini"});
    platform::removeLeftoverTemporaries(".", {"myversion.txt"});
}

void Game::startvalues() {
    stroke.drawing = 0;
    soundslot = 0;
    music.lastsong = 0;
    levels.maxlevel = 1;
    stroke.recentre = 0;
    stroke.threshold = kDefaultThreshold;
    menu.paused = 0;
}

// Without these the program would sit in silence: the phrases of the menus
// lie in the same folder.
void Game::loadStartSound(int slot, const std::string& file) {
    try {
        channels.setsound(slot, file);
    } catch (const platform::SoundError& error) {
        report(error.what());
        throw StartSoundError(file);
    }
}

void Game::loadfiles() {
    // In place for the first level, not played.
    loadStartSound(musicslot, sound2(musicLoopFile(1)));
    paths = readWaypoints(s_.folder + "/waypoints.txt");
    std::string unreadable;
    const BestLevels best = readProgress(s_.folder + "/progress.ini", &unreadable);
    progressKept_ = keptUnread("progress.ini", unreadable);
    levels.besteasy = best.besteasy;
    levels.bestmedium = best.bestmedium;
    levels.besthard = best.besthard;
    unreadable.clear();
    stroke.threshold = readThreshold(s_.folder + "/settings.ini", &unreadable);
    settingsKept_ = keptUnread("settings.ini", unreadable);
    levels.maxlevel = levels.besteasy;
    training.waypoint = 1;
    training.mapnum = kSpellCount;
    training.beaconx = pathX(training.mapnum, 1);
    training.beacony = pathY(training.mapnum, 1);
    training.targetx = training.beaconx;
    training.targety = training.beacony;
    loadStartSound(beaconslot, sound2("dink2.wav"));
    setvol(beaconslot, -1500);
    setpan(beaconslot, 0);
    phrases.List1.clear();
    phrases.List1.push_back(sound2("welcome.wav"));
    phrases.saydelay = 0;
    menu.menustate = 1;
    menu.menuitem = 0;
}

bool Game::keptUnread(const std::string& name, const std::string& unreadable) {
    if (unreadable.empty()) return false;
    tell(name + " could not be read: " + unreadable +
         ". Its defaults hold for this run, and it will not be saved.");
    return true;
}

bool Game::savesettings() {
    // Start-up told the player this file is kept as it is; the new threshold
    // holds for this run all the same.
    if (settingsKept_) return true;
    try {
        writeSettings(s_.folder + "/settings.ini", stroke.threshold);
        return true;
    } catch (const platform::FileError& error) {
        // The threshold still holds until the program ends.
        tell(std::string("The stroke threshold could not be saved: ") + error.what() + ".");
        return false;
    }
}

void Game::saveprogress() {
    if (progressKept_) return;
    try {
        writeProgress(s_.folder + "/progress.ini",
                      {levels.besteasy, levels.bestmedium, levels.besthard});
    } catch (const platform::FileError& error) {
        // The level reached still counts for this session.
        tell(std::string("The level reached could not be saved: ") + error.what() + ".");
    }
}

}  // namespace ombrisa
