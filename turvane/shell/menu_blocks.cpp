/*
 * Runs the menus below the main menu, one block per menustate value. A block first brings menuitem
 * into its range, then speaks the item or, on Enter, acts on it. Map, game mode and difficulty
 * each store their choice and open the next menu; after the difficulty, menupurpose decides
 * between a new game and the top-10 list. Loading, saving and starting a game report failures in a
 * message box, and the last item of each menu leads back.
 */
#include "turvane/shell/menu_blocks.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/numbers.h"
#include "turvane/engine/new_game.h"
#include "turvane/engine/saved_games.h"

namespace turvane {
namespace {

// Last item of each menu: its previous-menu item.
constexpr int kSaveLastItem = 7;
constexpr int kLoadLastItem = 7;
constexpr int kMapLastItem = 5;
constexpr int kGameModeLastItem = 7;
constexpr int kDifficultyLastItem = 4;
// Ten places come first, so item 11 is the way back.
constexpr int kTopTenLastItem = 11;

// Menu items count from 1, so index 0 is an unused filler here and in the two tables below. The
// order must match the mode numbers, since the item number is both the index and the value stored
// in chosenmode.
constexpr std::array<std::string_view, 7> kGameModePhrases = {"",
                                                              "traditional.wav",
                                                              "suddendeath.wav",
                                                              "4kings.wav",
                                                              "jackofall.wav",
                                                              "specialist.wav",
                                                              "apocalypse.wav"};
constexpr std::array<std::string_view, 4> kDifficultyPhrases = {"", "easy.wav", "medium.wav",
                                                                "hard.wav"};
// Each word ends in a space because topTenSentence appends "place is" straight after it.
constexpr std::array<std::string_view, 11> kOrdinals = {"",        "first ", "second ", "third ",
                                                        "fourth ", "fifth ", "sixth ",  "seventh ",
                                                        "eighth ", "ninth ", "tenth "};

// The top-10 entries are whole sentences for a speech voice of their own.
constexpr int kTopTenRate = -1;
constexpr int kTopTenVolume = 75;

// Tab and Shift+Tab do not wrap: each menu brings menuitem into its range.
int wrapItem(int item, int lastItem) {
    // In a menu of seven items, 0 becomes 7 and 8 becomes 1. Any value past the end goes to 1,
    // however far past it is.
    if (item <= 0) return lastItem;
    if (item > lastItem) return 1;
    return item;
}

// Number recordings are named by their digits: 3 gives "3.wav".
std::string numberWord(int n) {
    return std::to_string(n) + ".wav";
}

void backToMainMenu(MenuPosition& menu) {
    menu.menustate = menus::kMain;
    menu.menuitem = 0;
}

void resumePlay(MenuPosition& menu) {
    menu.menustate = menus::kPlaying;
    menu.menuitem = 0;
}

// A new voice per sentence, spoken to its end before the press goes on. With
// no voice to be had, the sentence goes to the screen reader instead so the
// list can still be heard.
void speakSentence(KeyServices& services, const std::string& sentence) {
    try {
        std::unique_ptr<platform::Voice> voice = services.platform.voices.createVoice();
        voice->setRate(kTopTenRate);
        voice->setVolume(kTopTenVolume);
        voice->speak(sentence, platform::SpeakSync);
    } catch (const platform::VoiceError&) {
        services.platform.screenReader.say("nvda", sentence, false);
    }
}

// The save ends by resuming play, as a load does: the confirmation alone is
// spoken. A save that fails keeps the slot's previous game, says why, and
// leaves the player in the save menu to try again.
void saveInto(KeyServices& services, int slot) {
    if (auto error = savegame(services.state, slot, services.folder)) {
        services.platform.dialogs.messageBox("The game could not be saved in slot " +
                                             std::to_string(slot) + ": " + *error);
        return;
    }
    services.speaker().replace("gamesaved.wav", 18);
    resumePlay(services.state.menu);
}

// A game that had already ended is loaded over: its final score follows,
// as every key but Escape, Tab and Enter will repeat it.
void announceLoadedGame(KeyServices& services) {
    PhraseSpeaker say = services.speaker();
    say.replace("gameloaded.wav", 18);
    const RunningGame& game = services.state.game;
    // The score is added only when gamefinished is exactly 1; a game still in play gets the loaded
    // phrase alone.
    if (game.gamefinished != 1) return;
    say.queue("yourscoreis.wav", 18);
    say.number(game.score);
}

void loadFrom(KeyServices& services, int slot) {
    LoadServices load{services.phrases(), services.wait, services.platform.scheduler,
                      services.platform.pointer, services.gameTick};
    // loadgame works on the live state, so the menu is changed only after its status is known: a
    // missing slot leads to the main menu, a loaded game resumes play, and a damaged one leaves
    // the menu alone.
    const LoadResult result = loadgame(services.state, slot, load, services.folder);
    MenuPosition& menu = services.state.menu;
    switch (result.status) {
        case LoadResult::Status::kMissing:
            // Behind the "lifelost" that loadgame has queued.
            backToMainMenu(menu);
            services.speaker().queue("mainmenu.wav", 18);
            break;
        case LoadResult::Status::kLoaded:
            announceLoadedGame(services);
            // The loaded game is the game behind the main menu: Escape
            // returns to it as to a game set up from a map file.
            services.state.map.nomaploaded = 0;
            resumePlay(menu);
            // The redraw callback is optional and is tested before each call. It comes last, after
            // the map flag and the menu have been set for the loaded game.
            if (services.redraw) services.redraw();
            break;
        case LoadResult::Status::kDamaged:
            // The running game and the menu go on as they were.
            services.platform.dialogs.messageBox("Slot " + std::to_string(slot) +
                                                 " could not be loaded: " + result.error);
            break;
    }
}

// A refused map file leaves the running game, and the player in the
// difficulty menu, as they were.
void startNewGame(KeyServices& services) {
    if (auto error = newgame(services.state, services.platform.random, services.platform.pointer,
                             services.folder)) {
        services.platform.dialogs.messageBox("The new game could not be set up: " + *error);
        return;
    }
    // Reached only when newgame gave no error, so a refused map file causes no redraw.
    if (services.redraw) services.redraw();
}

KeyFlow openTopTenList(KeyServices& services, int KeyCode) {
    GameState& state = services.state;
    const MenuChoices& chosen = state.choices;
    // The menu state must be set before the call to topTenMenu below, which returns Continue and
    // reads nothing out unless menustate is kTopTen.
    state.menu.menustate = menus::kTopTen;
    state.menu.menuitem = 1;
    // The file name is built from the mode, map and difficulty chosen in the three menus before,
    // and must be in place before the list is passed to the fetch.
    services.topTen.hsfile =
        topTenFileName(chosen.chosenmode, chosen.chosenmap, chosen.chosendifficulty);
    // A result of 0 means there is no list to read, so the player is told and the menu state set
    // above is undone by going back to the main menu.
    if (services.topTenFetch.grabhighscorelist(services.topTen) == 0) {
        PhraseSpeaker say = services.speaker();
        say.clearTo("nointernet.wav", 18);
        say.queue("mainmenu.wav", 18);
        backToMainMenu(state.menu);
        return KeyFlow::EndPress;
    }
    speakSentence(services, "For this map.");
    // The same press goes on into the top-10 menu with item 1, so first place is read right after
    // the opening sentence, without another key.
    return topTenMenu(services, KeyCode);
}

// Runs after difficultyMenu has stored the difficulty, so all three choices are complete here. A
// purpose that is neither a new game nor the top 10 just ends the press.
KeyFlow takeDifficulty(KeyServices& services, int KeyCode) {
    const int purpose = services.state.choices.menupurpose;
    if (purpose == purposes::kNewGame) {
        startNewGame(services);
        return KeyFlow::EndPress;
    }
    if (purpose != purposes::kTopTen) return KeyFlow::EndPress;
    return openTopTenList(services, KeyCode);
}

}  // namespace

std::string topTenSentence(const TopTenList& list, int place) {
    // The check keeps the index inside the tables, whose entry 0 is a filler; a place outside 1 to
    // 10 gives an empty sentence. Place 3 gives "third place is", the name, ", with", the score
    // and "points. .".
    if (place < 1 || place > kTopTenPlaces) return "";
    return std::string(kOrdinals[place]) + "place is " + list.hsnames[place] + ", with " +
           platform::numberText(list.hsscores[place]) + " points. .";
}

KeyFlow saveMenu(KeyServices& services, int KeyCode) {
    MenuPosition& menu = services.state.menu;
    if (menu.menustate != menus::kSave) return KeyFlow::Continue;
    menu.menuitem = wrapItem(menu.menuitem, kSaveLastItem);
    const int item = menu.menuitem;
    PhraseSpeaker say = services.speaker();
    // Items up to kSaveSlots are slot numbers as they stand, so item 4 saves into slot 4. The item
    // after them is the way back.
    if (item <= kSaveSlots) {
        if (KeyCode == keys::kEnter) {
            // saveInto speaks its own confirmation or shows its own error, so the slot prompt is
            // left to the other branch.
            saveInto(services, item);
        } else {
            say.replace("saveto.wav", 9);
            say.queue("slot.wav", 5);
            say.number(item);
        }
        return KeyFlow::EndPress;
    }
    // The phrase is the same whether the player only moves onto this item or presses Enter on it;
    // Enter also changes the menu.
    say.replace("previousmenu.wav", 18);
    if (KeyCode == keys::kEnter) backToMainMenu(menu);
    return KeyFlow::EndPress;
}

KeyFlow loadMenu(KeyServices& services, int KeyCode) {
    MenuPosition& menu = services.state.menu;
    if (menu.menustate != menus::kLoad) return KeyFlow::Continue;
    menu.menuitem = wrapItem(menu.menuitem, kLoadLastItem);
    const int item = menu.menuitem;
    PhraseSpeaker say = services.speaker();
    if (item <= kSaveSlots) {
        if (KeyCode == keys::kEnter) {
            // What is said, and which menu comes next, depends on the load's result, so loadFrom
            // handles both.
            loadFrom(services, item);
        } else {
            say.replace("slot.wav", 5);
            say.number(item);
        }
        return KeyFlow::EndPress;
    }
    say.replace("previousmenu.wav", 18);
    if (KeyCode == keys::kEnter) backToMainMenu(menu);
    return KeyFlow::EndPress;
}

KeyFlow mapMenu(KeyServices& services, int& KeyCode) {
    MenuPosition& menu = services.state.menu;
    if (menu.menustate != menus::kMap) return KeyFlow::Continue;
    // Item 0 means that no map has been named yet. Enter then only opens item 1, and the key
    // becomes Tab so that the test for Enter further down does not choose map 1 unheard. KeyCode
    // is a reference, so the caller sees the change too.
    if (KeyCode == keys::kEnter && menu.menuitem == 0) {
        menu.menuitem = 1;
        KeyCode = keys::kTab;
    }
    menu.menuitem = wrapItem(menu.menuitem, kMapLastItem);
    const int item = menu.menuitem;
    PhraseSpeaker say = services.speaker();
    if (item <= kMapCount) {
        say.replace(numberWord(item), 6);
        if (KeyCode == keys::kEnter) {
            services.state.choices.chosenmap = item;
            menu.menustate = menus::kGameMode;
            // The next menu opens on item 1 and its phrase is queued here, so the following Tab
            // moves on to item 2.
            menu.menuitem = 1;
            say.replace("selectgamemode.wav", 12);
            say.queue(kGameModePhrases[modes::kTraditional], 18);
        }
        return KeyFlow::EndPress;
    }
    if (KeyCode == keys::kEnter) {
        say.replace("mainmenu.wav", 18);
        backToMainMenu(menu);
    } else {
        say.replace("previousmenu.wav", 18);
    }
    return KeyFlow::EndPress;
}

KeyFlow gameModeMenu(KeyServices& services, int& KeyCode) {
    MenuPosition& menu = services.state.menu;
    if (menu.menustate != menus::kGameMode) return KeyFlow::Continue;
    // The difficulty menu's last item leads back here with item 0. An Enter pressed next opens
    // item 1 as a Tab would, instead of choosing the first mode before it was spoken.
    if (menu.menuitem == 0) {
        menu.menuitem = 1;
        KeyCode = keys::kTab;
    }
    menu.menuitem = wrapItem(menu.menuitem, kGameModeLastItem);
    const int item = menu.menuitem;
    PhraseSpeaker say = services.speaker();
    if (item <= modes::kCount) {
        say.replace(kGameModePhrases[item], 12);
        if (KeyCode == keys::kEnter) {
            services.state.choices.chosenmode = item;
            menu.menustate = menus::kDifficulty;
            menu.menuitem = 1;
            say.replace("selectdifficulty.wav", 12);
            say.queue(kDifficultyPhrases[difficulties::kEasy], 18);
        }
        return KeyFlow::EndPress;
    }
    if (KeyCode == keys::kEnter) {
        say.clearTo("selectmap.wav", 18);
        menu.menustate = menus::kMap;
        // Item 0 makes the next Enter in the map menu name map 1 rather than choose it.
        menu.menuitem = 0;
    } else {
        say.replace("previousmenu.wav", 18);
    }
    return KeyFlow::EndPress;
}

KeyFlow topTenMenu(KeyServices& services, int KeyCode) {
    MenuPosition& menu = services.state.menu;
    if (menu.menustate != menus::kTopTen) return KeyFlow::Continue;
    menu.menuitem = wrapItem(menu.menuitem, kTopTenLastItem);
    const int item = menu.menuitem;
    if (item <= kTopTenPlaces) {
        // Enter has no meaning of its own on a place: every key that reaches this block speaks the
        // entry again.
        speakSentence(services, topTenSentence(services.topTen, item));
        return KeyFlow::EndPress;
    }
    PhraseSpeaker say = services.speaker();
    if (KeyCode == keys::kEnter) {
        say.clearTo("mainmenu.wav", 18);
        backToMainMenu(menu);
    } else {
        say.replace("previousmenu.wav", 18);
    }
    return KeyFlow::EndPress;
}

KeyFlow difficultyMenu(KeyServices& services, int KeyCode) {
    MenuPosition& menu = services.state.menu;
    if (menu.menustate != menus::kDifficulty) return KeyFlow::Continue;
    menu.menuitem = wrapItem(menu.menuitem, kDifficultyLastItem);
    const int item = menu.menuitem;
    PhraseSpeaker say = services.speaker();
    if (item <= difficulties::kCount) {
        say.replace(kDifficultyPhrases[item], 18);
        if (KeyCode != keys::kEnter) return KeyFlow::EndPress;
        // The choice is stored before takeDifficulty runs, because the top-10 file name is built
        // from it.
        services.state.choices.chosendifficulty = item;
        return takeDifficulty(services, KeyCode);
    }
    if (KeyCode == keys::kEnter) {
        say.replace("selectgamemode.wav", 18);
        menu.menustate = menus::kGameMode;
        // Item 0 is the value gameModeMenu turns into item 1 with a Tab, so the next Enter there
        // does not choose a mode.
        menu.menuitem = 0;
    } else {
        say.replace("previousmenu.wav", 18);
    }
    return KeyFlow::EndPress;
}

}  // namespace turvane
