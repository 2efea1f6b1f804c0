// Adaptive music: the countdown of the tick and the choice of each segment.
#include "ombrisa/engine/game.h"

namespace ombrisa {

void Game::musiccountdown() {
    if (music.musictimer <= 0) return;
    music.musictimer -= 1;
    if (music.musictimer == 0) setmusic();
}

void Game::setmusic() {
    if (levels.level == 0) return;
    const double p = levels.target != 0 ? levels.points / levels.target * 100 : 0;
    music.song = chooseSong(p, music.song, music.lastsong);
    music.lastsong = music.song;
    if (menu.menustate != 0) {
        music.musictimer = 1;  // decided again next tick; nothing starts under a menu
        return;
    }
    const std::string file = sound2(musicLoopFile(music.song));
    if (file == channels.soundfiles(musicslot)) {
        if (platform::SoundBuffer* buffer = channels.soundbuffers(musicslot))
            buffer->setCurrentPosition(0);
    } else {
        setsound(musicslot, file);
    }
    setpan(musicslot, 0);
    setvol(musicslot, menu.paused == 1 ? -1500 : 0);
    channels.play(musicslot, false);
    music.musictimer = segmentTicks(music.song);
}

}  // namespace ombrisa
