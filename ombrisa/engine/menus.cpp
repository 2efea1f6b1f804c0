/*
 * Answers questions about the menus from plain numbers: how long a list is, what an item says,
 * whether a level may start. The list length from lastMenuItem is also the bound that
 * menuItemPhrase checks before it looks up an item.
 */
#include "ombrisa/engine/menus.h"

#include "ombrisa/engine/levels.h"
#include "ombrisa/engine/spells.h"

namespace ombrisa {

namespace {

constexpr const char* kMainItems[] = {"quendal.wav", "beginthespell.wav", "exitgame.wav"};
constexpr const char* kDifficultyItems[] = {"easy.wav", "medium.wav", "hard.wav",
                                            "previousmenu.wav"};
constexpr int kBackItem = kLastLevel + 1;  // the levels menu and the spell list end with it

}  // namespace

int lastMenuItem(int menustate) {
    switch (menustate) {
        case kMainMenu:
            return 3;
        case kDifficultyMenu:
            return 4;
        case kSpellList:
        case kLevelsMenu:
            return kBackItem;
        default:
            return 0;
    }
}

std::string menuItemPhrase(int menustate, int item, int maxlevel) {
    // This check keeps item - 1 inside the arrays below, so their sizes must agree with
    // lastMenuItem.
    if (item < 1 || item > lastMenuItem(menustate)) return {};
    switch (menustate) {
        case kMainMenu:
            return kMainItems[item - 1];
        case kDifficultyMenu:
            return kDifficultyItems[item - 1];
        case kSpellList:
            return item == kBackItem ? "previousmenu.wav" : menuPhrase(item);
        case kLevelsMenu:
            if (item == kBackItem) return "previousmenu.wav";
            return "level" + std::to_string(item) + (levelOpen(item, maxlevel) ? "" : "locked") +
                   ".wav";
        default:
            return {};
    }
}

bool levelOpen(int n, int maxlevel) {
    // Level 1 stays open whatever maxlevel holds.
    return n == 1 || n <= maxlevel;
}

int thresholdOfDigit(int digit) {
    // Zero counts as the tenth key, so 0 gives 10 + 20 * 9 = 190 and 5 gives 90.
    const int place = digit == 0 ? 10 : digit;
    return 10 + 20 * (place - 1);
}

}  // namespace ombrisa
