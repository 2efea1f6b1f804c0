// Sound channels, the one-shot pool, delayed sounds and the phrase queue.
#include <utility>

#include "ombrisa/engine/game.h"

namespace ombrisa {

Game::Game(Services services)
    : channels(services.sound, kChannelCount),
      s_(std::move(services)),
      wait_(s_.scheduler),
      Timer1(
          s_.scheduler, [this] { Timer1_Timer(); }, kTickMs) {
    // Ticks go on inside waits that the tick's own handlers enter.
    Timer1.setReentrant(true);
}

std::string Game::sound2(std::string_view file) const {
    std::string path = s_.folder;
    path += "/sounds2/";
    path += file;
    return path;
}

void Game::report(const std::string& problem) {
    if (s_.log) s_.log(problem);
}

void Game::tell(const std::string& problem) {
    report(problem);
    if (s_.tell) s_.tell(problem);
}

void Game::setsound(int slot, const std::string& file) {
    try {
        channels.setsound(slot, file);
    } catch (const platform::SoundError& error) {
        // Keeping the old buffer would replay the wrong sound the next time the
        // channel plays; an empty channel stays silent instead.
        channels.release(slot);
        if (unloadable_.insert(file).second) report(error.what());
    }
}

void Game::makesound(const std::string& tempm, double tempv, double tempp) {
    soundslot += 1;
    if (soundslot > kPoolLast || soundslot < kPoolFirst) soundslot = kPoolFirst;
    if (tempm != channels.soundfiles(soundslot)) setsound(soundslot, tempm);
    setvol(soundslot, tempv);
    setpan(soundslot, tempp);
    channels.play(soundslot, false);
}

void Game::newprize(const std::string& tempm, int tempv, int tempp, double tempd) {
    ombrisa::newprize(prizes, tempm, tempv, tempp, tempd);
}

void Game::killprizes() {
    ombrisa::killprizes(prizes);
}

void Game::soundmap(const std::string& tempm) {
    if (tempm != channels.soundfiles(soundmapslot)) setsound(soundmapslot, tempm);
    setvol(soundmapslot, 0);
    setpan(soundmapslot, 0);
    channels.play(soundmapslot, false);
}

void Game::sayphrase(const std::string& path) {
    ombrisa::sayphrase(phrases, path);
}

}  // namespace ombrisa
