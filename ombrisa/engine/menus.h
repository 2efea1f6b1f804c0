// Ombrisa's menus: where the keyboard is (menustate), how many items each
// menu holds and the recorded phrase of each item. Choosing an item is the
// game's (game_keys.cpp).
#pragma once

#include <string>

namespace ombrisa {

enum MenuStateCode : int {
    kInPlay = 0,  // a level or training
    kMainMenu = 1,
    kIntro = 2,
    kDifficultyMenu = 3,
    kSpellList = 4,
    kLevelsMenu = 5,
};

// The last item of a list menu (the main menu, the difficulty menu, the
// levels menu or the spell list); 0 for anything that is no list.
int lastMenuItem(int menustate);

// The phrase of an item (file name inside sounds2/); a level above
// `maxlevel` is spoken as locked. Empty for an item the menu does not have.
std::string menuItemPhrase(int menustate, int item, int maxlevel);

// Whether the levels menu lets the player start level n.
bool levelOpen(int n, int maxlevel);

// The stroke threshold a main-keyboard digit sets: 10 for 1 up to 190 for 0.
int thresholdOfDigit(int digit);

}  // namespace ombrisa
