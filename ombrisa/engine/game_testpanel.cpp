// The developer's test panel: nothing in the game shows it, so these run only
// when a build wires its buttons. Its recordings lie in sounds/, not sounds2/.
#include "ombrisa/engine/game.h"
#include "ombrisa/engine/spoken_numbers.h"
#include "platform/core/numbers.h"

namespace ombrisa {

std::string Game::soundPath(std::string_view file) const {
    std::string path = s_.folder;
    path += "/sounds/";
    path += file;
    return path;
}

void Game::Command1_Click() {
    try {
        auto voice = s_.voices.createVoice();
        voice->setRate(0);
        voice->setVolume(75);
        voice->speak("Hello there, Dorrin", platform::SpeakSync);
    } catch (const platform::VoiceError& error) {
        report(error.what());
    }
}

void Game::Command4_Click() {
    phrases.List1.clear();
    phrases.List1.push_back(soundPath("yourscoreis.wav"));
    saynumber(123);
    phrases.List1.push_back(soundPath("points.wav"));
    hold(4);
    setsound(musicslot, soundPath("undead1.wav"));
    setvol(musicslot, -1500);
    setpan(musicslot, 0);
    channels.play(musicslot, false);
}

void Game::saynumber(double temp) {
    for (const std::string& word : numberWords(temp))
        phrases.List1.push_back(soundPath(word + ".wav"));
}

void Game::saycoords(int tempa, int tempb) {
    if (tempa >= 1 && tempa <= 19) {
        const char letter = static_cast<char>('a' + tempa - 1);
        phrases.List1.push_back(soundPath(std::string(1, letter) + ".wav"));
    }
    // The row is spoken as given: this game has no map height to count from.
    phrases.List1.push_back(soundPath(platform::numberText(tempb) + ".wav"));
}

}  // namespace ombrisa
