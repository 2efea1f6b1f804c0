/*
 * Holds the spoken texts of the menus and hands them out by item number, counting from 1. The
 * lookups for the menus and story pages go through itemOf, which checks the number and throws when
 * there is no such item. Callers therefore bring the number into range first, using the last-item
 * constants for the menus and backStoryLast for the stories. The texts are built once at start-up
 * and returned by reference, so no lookup copies a string.
 */
#include "velloq/program/menu_texts.h"

#include <array>
#include <stdexcept>

namespace velloq {

namespace {

// The order is tied to the main menu's item numbers in the key handling: moving a text without its
// number would make Enter do something other than what was read out.
const std::array<std::string, kMainMenuLast> kMainMenu = {
    "How to play", "Play the game", "Save current game", "Load game", "Exit the game"};

// A mission's place here is also its number. A new one goes before "Previous menu", which must
// stay last, and needs a higher kMissionMenuLast and its own case in backStoryLast.
const std::array<std::string, kMissionMenuLast> kMissionMenu = {
    "Mission 1: The awakening.", "Mission 2: Up from the depths.", "Previous menu"};

// Neighbouring string pieces are joined into one page, and only a comma starts the next. Leaving
// out a comma between pages would still compile: two pages would merge and the last entry would be
// an empty string. "Previous menu" has to stay last, because Enter on item kHelpMenuLast leaves
// the help.
const std::array<std::string, kHelpMenuLast> kHelpMenu = {
    "Welcome to Velloq, a turn-based time-travel puzzle game.  This is still an early, rough "
    "test version, so expect things to change.  Please tell me whether you find it too hard or "
    "too easy.",

    "The game takes place on a large grid of tiles.  Use the arrow keys to move around the grid "
    "and inspect it; every tile you land on is described.  Press X to come back to the tile you "
    "are standing on.  The game is turn based, so take all the time you need to plan your next "
    "move.",

    "Regular guards and scientists only want to contain you.  When you walk up to them, they "
    "turn to face you, and you cannot attack someone who is facing you.  To take someone down, "
    "attack from the side or from behind.",

    "Armed guards follow the same rules, but they are trying to kill you.  The light is dim, so "
    "they only notice you when you are right next to them.  Then they raise their gun, and on "
    "the next tick they shoot whoever is still in their line of fire.  The shot is fired even if "
    "you have moved away, so a bullet you dodged may kill a past version of you.",

    "Hold Shift and press an arrow key to move one tile that way; every step takes one tick.  "
    "Press Z to hear the current tick.  Examine your situation carefully, and keep an eye on "
    "the ticks.",

    "Press Enter to stand still while one tick passes.  That is how you keep holding a button "
    "that keeps a door open, for instance.",

    "Press the space bar to travel forward or backward through time.  An input box asks which "
    "tick you want to jump to.  You cannot go beyond the farthest point in time you have "
    "reached, and you cannot go back to before the moment you first woke up.",

    "A time jump keeps your position.  So after a jump you may hear an older version of "
    "yourself elsewhere in the room, walking toward you, doing just what you did back then.",

    "Why jump at all?  Guards and doors are exactly as they were at the tick you jump to, and "
    "an older version of you can take care of one task while you do another.  One of you can "
    "hold a door open while the other walks through it.",

    "Disturbing another version of yourself is disastrous.  Your older selves repeat exactly "
    "what you did back then, and they ignore you and each other.",

    "If you disrupt a past self, for example by standing in its way, the continuity of your "
    "actions is destroyed, and you lose the game.",

    "After several jumps you may find yourself surrounded by past versions of yourself.  Do not "
    "interrupt them, and plan ahead, so that what you do now helps your future selves.",

    "Move the cursor onto a past self's tile to hear what it will do on the next tick.  That "
    "tells you whether it is about to walk onto your tile, or onto the tile you mean to enter.",

    "This game says up, down, left and right, rather than north, south, west and east.  That is "
    "all you need to know.  Good luck!",

    "Previous menu"};

// The page count is taken from the array's size, so a new page needs only its text and a larger
// size here.
const std::array<std::string, 3> kAwakening = {
    "Slowly, you become aware of the room around you.  How long have you been lying here?  And "
    "where is here?",

    "A flood of thoughts rushes through your mind.  It brings you some answers, but not all of "
    "them.",

    "You are being held in a government facility, kept drugged because of what you can do.  "
    "Someone has blundered: the drugs have worn thin, and you have woken up."};

const std::array<std::string, 5> kUpFromTheDepths = {
    "The vault door clangs shut behind you, and the screaming stops.  You walk forward with an "
    "evil grin.",

    "Suddenly a wave of dizziness drops you to one knee against the wall.  The drugs are not out "
    "of your system yet, and you blacked out.",

    "Your captors know that you cannot jump back to before the last time you fell asleep.  The "
    "drugs have the same effect, so this very moment is your new limit.",

    "The hallway goes dark.  With a hum, backup generators switch on a dim red emergency "
    "light.",

    "You must find the elevator up and out of this prison.  Be careful: some of these men may "
    "have orders to kill."};

// One template serves arrays of different lengths, because N is deduced from the array passed in.
template <size_t N>
const std::string& itemOf(const std::array<std::string, N>& items, int item) {
    // For a list of five, items 1 to 5 become indexes 0 to 4, while 0 and 6 throw. The test comes
    // before the conversion to size_t, which would turn a negative index into a huge one.
    if (item < 1 || item > static_cast<int>(N)) throw std::out_of_range("no such menu item");
    return items[static_cast<size_t>(item - 1)];
}

}  // namespace

// The reference stays valid until the program ends, as the array behind it is never changed or
// freed before then.
const std::string& mainMenuItem(int item) {
    return itemOf(kMainMenu, item);
}
const std::string& missionMenuItem(int item) {
    return itemOf(kMissionMenu, item);
}
const std::string& helpMenuItem(int item) {
    return itemOf(kHelpMenu, item);
}

// Gives 3 for mission 1 and 5 for mission 2. The 0 for other numbers tells the caller that there
// is no page to ask for.
int backStoryLast(int mission) {
    switch (mission) {
        case 1:
            return static_cast<int>(kAwakening.size());
        case 2:
            return static_cast<int>(kUpFromTheDepths.size());
        default:
            return 0;
    }
}

// Every mission other than 1 gets the second story, so callers should first make sure that
// backStoryLast is not 0.
const std::string& backStoryPage(int mission, int page) {
    return mission == 1 ? itemOf(kAwakening, page) : itemOf(kUpFromTheDepths, page);
}

}  // namespace velloq
