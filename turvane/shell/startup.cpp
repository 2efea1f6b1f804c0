#include "turvane/shell/startup.h"

#include <exception>

#include "platform/core/leftover_temporaries.h"
#include "platform/core/numbers.h"
#include "turvane/engine/saved_games.h"
#include "turvane/engine/sound_roles.h"
#include "turvane/shell/map_dump.h"
#include "turvane/shell/update_handover.h"

namespace turvane {

namespace {

constexpr const char* kNoDeviceText =
    "Unable to start DirectSound. Check to see that your sound card is properly installed";

// Seeding from the clock (step 6) is the platform's: a real run's generator
// starts from the clock, a scenario's from its seed.
void firstValues(Shell& s) {
    s.version = kVersion;
    s.log.write(platform::numberText(s.version));
    s.mousesetup = 0;
    s.state.settings.gamespeed = speeds::kNormal;
    s.Timer2.setInterval(speeds::kTickMs[speeds::kNormal]);
    s.state.map.tilemap(0, 0) = tiles::kNoGame;
}

void queueGreeting(Shell& s) {
    s.phrases.clear();
    s.wait.hold(0.2);
    s.say("welcome.wav", 32);
    s.phrases.letHeadStart();
    s.say("mainmenu.wav", 18);
    s.log.write("First sounds in list");
}

void mainMenuAndCursor(Shell& s) {
    s.state.menu = MenuPosition{menus::kMain, 0};
    CursorState& c = s.state.cursor;
    c.cursorx = c.cursory = 1;
    c.mouserange = 500;
    c.mousexmin = c.mouseymin = 0;
    c.mousexmax = c.mouseymax = c.mouserange;
}

void openSoundDevice(Shell& s) {
    s.log.write("Creating Dx");
    try {
        s.platform.sound.checkOutput();
    } catch (const platform::SoundError& error) {
        s.log.write(std::string(kNoDeviceText) + "   " + error.what());
        s.platform.dialogs.messageBox(kNoDeviceText);
        s.endProgram();
    }
    s.log.write("...created.");
    // The output device is the desktop's to share; no priority level to ask for.
    s.log.write("Creating Cooplvl");
}

void loadSounds(Shell& s) {
    s.log.write("Loading wave");
    if (const auto missing = LoadWave(s.soundslots, s.folder)) {
        s.platform.dialogs.messageBox("unable to find " + *missing);
        s.endProgram();
    }
    s.log.write("...done.");
    s.log.write("Manual sound set");
    s.soundslots.setsound(slots::kPhrase, soundPath(s.folder, "blank.wav"));
    s.state.cursor.mousevx = s.state.cursor.mousevy = 0;
}

// Once no other copy runs, none of our saves is under way: the hidden
// temporaries a crash left half-saved go.
void removeLeftoverTemporaries(Shell& s) {
    std::vector<std::string> saved{kSettingsFile, kMapDumpFile, kTopTenScratchFile};
    for (int slot = 1; slot <= kSaveSlots; ++slot) saved.push_back(slotFileName(slot));
    platform::removeLeftoverTemporaries(s.folder, saved);
}

// Steps 6 on, under the start-up error trap.
void trappedSteps(Shell& s) {
    firstValues(s);
    queueGreeting(s);
    mainMenuAndCursor(s);
    openSoundDevice(s);
    loadSounds(s);
    removeEarlierExecutable(s);
    swapInNewerUpdater(s);
    checkVersionOnline(s);
}

// The trap logs the failure and ends the program without a message.
[[noreturn]] void startupTrap(Shell& s, const char* what) {
    s.log.write("Error");
    s.log.write(what);
    s.platform.scheduler.doEvents();
    s.log.close();
    s.endProgram();
}

}  // namespace

void Form_Load(Shell& s) {
    s.log.create();
    if (s.platform.process.previousInstance(kProgramName)) {
        s.log.write("previous instance");
        s.endProgram();
    }
    removeLeftoverTemporaries(s);
    s.state.map.nomaploaded = 1;
    s.platform.scheduler.doEvents();
    try {
        trappedSteps(s);
    } catch (const std::exception& failure) {
        startupTrap(s, failure.what());
    }
}

}  // namespace turvane
