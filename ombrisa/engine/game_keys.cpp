// The keyboard: every key goes through Form_KeyDown's cascade, whose order
// decides which rule takes a key first; the menus are lists of recorded
// phrases moved through with Tab and chosen with Enter.
#include "ombrisa/engine/beacon.h"
#include "ombrisa/engine/game.h"
#include "ombrisa/engine/menus.h"
#include "platform/api/keys.h"

namespace ombrisa {

namespace keys = platform::keys;

void Game::Form_KeyDown(int KeyCode, int Shift) {
    // Z and X stand in for the mouse buttons in every state.
    if (KeyCode == keys::kZ) return Form_MouseDown(1, 0, 0, 0);
    if (KeyCode == keys::kX) return Form_MouseDown(2, 0, 0, 0);
    if (KeyCode == keys::kUp) {
        KeyCode = keys::kTab;
        Shift = 1;
    } else if (KeyCode == keys::kDown) {
        KeyCode = keys::kTab;
        Shift = 0;
    }
    if (KeyCode == keys::kTab && menu.menustate == kInPlay) return;
    if (KeyCode == keys::kShift || KeyCode == keys::kAlt) return;
    const bool beaconTraining = menu.menustate == kInPlay && training.beaconmode == 1;
    if (beaconTraining) channels.stop(phraseslot);  // a key cuts the hint being spoken
    if (KeyCode == keys::kSpace && beaconTraining) return togglebeacon();
    if (KeyCode == keys::kSpace && levels.level > 0) return togglepause();
    if (KeyCode >= keys::kDigit0 && KeyCode <= keys::kDigit9) setthreshold(KeyCode - keys::kDigit0);
    if (KeyCode == keys::kAlt || KeyCode == keys::kLeftWindows) return;
    if (menu.menustate == kMainMenu) {
        if (KeyCode == keys::kEscape && resumeplay()) return;
        if (KeyCode != keys::kEscape && KeyCode != keys::kEnter && KeyCode != keys::kTab) return;
    }
    if (KeyCode == keys::kEscape) return tomainmenu();
    if (KeyCode == keys::kTab) movecursor(Shift);
    if (menu.menustate == kIntro) return leaveintro();
    if (menu.menustate == kMainMenu || menu.menustate == kDifficultyMenu ||
        menu.menustate == kLevelsMenu) {
        if (menukey(KeyCode)) return;
    }
    if (menu.menustate == kInPlay && training.mapnum != 0) {
        if (KeyCode == keys::kLeft) return choosespell(-1);
        if (KeyCode == keys::kRight) return choosespell(1);
    } else if (menu.menustate == kSpellList) {
        if (menukey(KeyCode)) return;
    }
    if (KeyCode == keys::kA) soundmapkey(Shift);
}

void Game::togglebeacon() {
    training.beaconspeed = training.beaconspeed == kBeaconWalkSpeed ? 0 : kBeaconWalkSpeed;
    makesound(sound2("braille.wav"), -2000, 0);
}

void Game::togglepause() {
    menu.paused = menu.paused == 0 ? 1 : 0;
    if (menu.paused == 1) {
        makesound(sound2("gamepaused.wav"), 0, 0);
        setvol(musicslot, -1500);  // the music drops while the game waits
    } else {
        setvol(musicslot, 0);
    }
}

// The click confirms a threshold that is saved: a save that fails is told
// instead, never clicked as if it had worked.
void Game::setthreshold(int digit) {
    stroke.threshold = thresholdOfDigit(digit);
    if (savesettings()) makesound(sound2("braille.wav"), -2000, 0);
}

bool Game::resumeplay() {
    if (levels.level >= 1) {
        // The closing loop after the last level has no segments to renew it,
        // so it resumes looping; a segment plays on once from where it stopped.
        channels.play(musicslot, levels.level > kLastLevel);
    } else if (training.beaconmode != 1 && training.soundmapmode != 1) {
        return false;
    }
    menu.menustate = kInPlay;
    menu.menuitem = 0;
    return true;
}

void Game::tomainmenu() {
    channels.stop(musicslot);
    menu.paused = 0;
    sayphrase(sound2("mainmenu.wav"));
    menu.menustate = kMainMenu;
    menu.menuitem = 0;
}

void Game::gotomenu(int menustate, std::string_view phrase) {
    menu.menustate = menustate;
    menu.menuitem = 0;
    sayphrase(sound2(phrase));
}

void Game::movecursor(int Shift) {
    if (Shift == 0) {
        menu.menuitem += 1;
    } else if (Shift == 1) {
        menu.menuitem -= 1;
        if (menu.menuitem == 0) menu.menuitem = -1;
    }
}

void Game::leaveintro() {
    gotomenu(kDifficultyMenu, "selectdifficulty.wav");
}

bool Game::menukey(int KeyCode) {
    bool choose = KeyCode == keys::kEnter;
    if (choose && menu.menuitem == 0) {
        // The first Enter only reaches item 1, as Tab would.
        menu.menuitem = 1;
        choose = false;
    }
    const int last = lastMenuItem(menu.menustate);
    if (menu.menuitem <= 0) menu.menuitem = last;
    if (menu.menuitem > last) menu.menuitem = 1;
    const std::string phrase = menuItemPhrase(menu.menustate, menu.menuitem, levels.maxlevel);
    if (!choose) {
        sayphrase(sound2(phrase));
        return false;
    }
    if (menu.menustate == kLevelsMenu) sayphrase(sound2(phrase));
    menuchoice(menu.menuitem, phrase);
    return true;
}

void Game::menuchoice(int item, const std::string& phrase) {
    switch (menu.menustate) {
        case kMainMenu:
            if (item == 1) gotomenu(kSpellList, "topic.wav");
            if (item == 2) gotomenu(kIntro, "intro.wav");
            if (item == 3) {
                sayphrase(sound2(phrase));
                s_.scheduler.endProgram();
            }
            break;
        case kDifficultyMenu:
            if (item == lastMenuItem(kDifficultyMenu)) {
                gotomenu(kMainMenu, "mainmenu.wav");
            } else {
                levels.difficulty = item;
                levels.maxlevel = *bestLevelOf(levels, item);
                gotomenu(kLevelsMenu, "chooselevel.wav");
            }
            break;
        case kLevelsMenu:
            if (item == lastMenuItem(kLevelsMenu)) {
                gotomenu(kDifficultyMenu, "selectdifficulty.wav");
            } else if (levelOpen(item, levels.maxlevel)) {
                menu.menuitem = 0;
                newgame(item);
            } else {
                makesound(sound2("blocked.wav"), -500, 0);
            }
            break;
        case kSpellList:
            if (item == lastMenuItem(kSpellList))
                gotomenu(kMainMenu, "mainmenu.wav");
            else
                starttraining(item);
            break;
        default:
            break;
    }
}

}  // namespace ombrisa
