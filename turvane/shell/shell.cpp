/*
 * Wires the shell's parts together, then drives the redraw and the phrase queue from one timer.
 */
#include "turvane/shell/shell.h"

#include "common/spoken_numbers.h"
#include "turvane/engine/sound_roles.h"

namespace turvane {

// Members are built in the order the struct declares them, not the order listed here. settings
// comes after topTen, so serversOf may only keep a reference to it and read it when a list is
// fetched.
Shell::Shell(platform::Platform& p)
    : platform(p),
      folder(p.process.programFolder()),
      soundslots(p.sound, kSoundSlotCount, turvaneSlotLevels()),
      phrases(soundslots, slots::kPhrase, folder + "/sounds"),
      wait(p.scheduler),
      sounds(soundslots, phrases),
      topTen(p, state, sounds, wait, topTenList, folder, serversOf(settings)),
      gameTick(state, sounds, wait, topTen),
      log(folder + "/instancelog.txt"),
      Timer1(
          p.scheduler, [this] { Timer1_Timer(); }, kPhraseTickMs),
      Timer2(
          p.scheduler, [this] { gameTick.Timer2_Timer(); }, speeds::kTickMs[speeds::kNormal]) {
    // A sound file that went missing after start-up is skipped rather than
    // ending the game, and told once in the log.
    auto logMissing = [this](const std::string& /*path*/, const std::string& error) {
        log.write("Sound skipped: " + error);
    };
    phrases.setLoadFailureHandler(logMissing);
    sounds.setLoadFailureHandler(logMissing);
}

void Shell::Timer1_Timer() {
    // Does nothing until the window sets drawscreen, so earlier ticks only advance the phrases.
    drawscreen();
    phrases.tick();
}

void Shell::replaceQueue(std::string_view file, int ticks) {
    phrases.clear();
    phrases.say(file, ticks);
    phrases.letHeadStart();
}

void Shell::saynumber(double n) {
    common::saynumber(phrases, n, state.scratch.numberhold);
}

}  // namespace turvane
