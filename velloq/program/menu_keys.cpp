// The keys that act in every state (speech mode, voice rate, Escape) and the
// four menus: main menu, how to play, back story and mission choice.
#include <string>

#include "platform/core/textfile.h"
#include "velloq/program/menu_texts.h"
#include "velloq/program/typed_answer.h"
#include "velloq/program/velloq_window.h"

namespace velloq {

namespace {

// The values have a plain int base because they are stored in and compared with the int fields
// menustate and menuitem.
enum MenuLevel : int { InGame = 0, MainMenu = 1, HelpPages = 2, BackStory = 3, MissionChoice = 4 };
// The numbers must match the order of the main menu's texts, since the same menuitem picks both
// the sentence and the action.
enum MainItem : int { HowToPlay = 1, PlayTheGame = 2, SaveGame = 3, LoadGame = 4, ExitGame = 5 };

}  // namespace

// True means that the key is used up. Page Up and Page Down change the rate but still report
// false, as does Escape in a menu while no mission is loaded, which leaves that Escape to the
// menu's own handler.
bool VelloqWindow::everyStateKey(int KeyCode) {
    switch (KeyCode) {
        case keys::kTab:
            changeSpeechMode();
            return true;
        case keys::kPageUp:
            changeRate(+1);
            return false;
        case keys::kPageDown:
            changeRate(-1);
            return false;
        case keys::kEscape:
            break;
        default:
            return false;
    }
    MissionFlow& f = flow();
    if (f.menustate == InGame) {
        f.menustate = MainMenu;
        // Item 0 stands for no item chosen yet: Down then leads to the first item and Up to the
        // last.
        f.menuitem = 0;
        sayit("Main menu");
        return true;
    }
    if (f.mission != 0) {
        f.menustate = InGame;
        f.menuitem = 0;
        sayit("Menu closed");
        game_.recheck();
        drawscreen();
        return true;
    }
    return false;
}

void VelloqWindow::changeSpeechMode() {
    // Steps through the modes in order and starts again at kVoiceMode after kKeystrokeMode.
    speech_.speechmode =
        speech_.speechmode + 1 > kKeystrokeMode ? kVoiceMode : speech_.speechmode + 1;
    switch (speech_.speechmode) {
        case kVoiceMode:
            p_.window.setCaption(titleText());
            sayit("Sapi on");
            break;
        case kCaptionMode:
            sayit("Screen reader");
            break;
        default:
            sayit("Window eyes support");
    }
}

void VelloqWindow::changeRate(int step) {
    const bool faster = step > 0;
    const int rate = speech_.rate() + step;
    // The new rate is tested before it is set, so a press at either limit changes nothing and only
    // says so.
    if (rate < platform::Voice::kMinRate || rate > platform::Voice::kMaxRate) {
        sayit(faster ? "Sapi is already at its fastest." : "Sapi is already at its slowest.");
        return;
    }
    speech_.setRate(rate);
    sayit(faster ? "Sapi faster." : "Sapi slower.");
}

// Moves the item first and without limits, then passes the key on to the open menu, whose handler
// brings the item back into range with wrapMenuItem before using it.
void VelloqWindow::menuKey(int KeyCode) {
    MissionFlow& f = flow();
    if (KeyCode == keys::kDown || KeyCode == keys::kRight) ++f.menuitem;
    if (KeyCode == keys::kUp || KeyCode == keys::kLeft) --f.menuitem;
    // In these menus Enter on no item only lands on the first one.
    const bool landsOnFirst =
        f.menustate != BackStory && KeyCode == keys::kEnter && f.menuitem == 0;
    if (landsOnFirst) {
        f.menuitem = 1;
        // Tab stands in for a key without a meaning of its own in these menus, so the handler just
        // reads the first item aloud instead of carrying it out.
        KeyCode = keys::kTab;
    }
    switch (f.menustate) {
        case MainMenu:
            mainMenuKey(KeyCode);
            break;
        case HelpPages:
            helpMenuKey(KeyCode);
            break;
        case BackStory:
            backStoryKey(KeyCode);
            break;
        case MissionChoice:
            missionMenuKey(KeyCode);
            break;
        default:
            break;
    }
}

// In a menu of five, Down from 5 gives 6 and becomes 1, while Up from 1 gives 0 and becomes 5.
void VelloqWindow::wrapMenuItem(int last) {
    MissionFlow& f = flow();
    if (f.menuitem <= 0) f.menuitem = last;
    if (f.menuitem > last) f.menuitem = 1;
}

void VelloqWindow::toMainMenu() {
    flow().menustate = MainMenu;
    flow().menuitem = 0;
    sayit("Main menu");
}

void VelloqWindow::mainMenuKey(int KeyCode) {
    MissionFlow& f = flow();
    wrapMenuItem(kMainMenuLast);
    // There is nothing to save while no mission is loaded.
    if (f.mission == 0 && f.menuitem == SaveGame) {
        // The arrow has already moved onto the save item, so this carries on in the same
        // direction: Down from item 2 lands on 4, and Up from item 4 lands on 2.
        f.menuitem = KeyCode == keys::kDown || KeyCode == keys::kRight ? LoadGame : PlayTheGame;
    }
    if (KeyCode != keys::kEnter) {
        sayit(mainMenuItem(f.menuitem));
        return;
    }
    switch (f.menuitem) {
        case HowToPlay:
            f.menustate = HelpPages;
            f.menuitem = 0;
            sayit("Arrow down for information");
            break;
        case PlayTheGame:
            f.menustate = MissionChoice;
            f.menuitem = 0;
            sayit("Choose your mission");
            break;
        case SaveGame:
            saveItem();
            break;
        case LoadGame:
            loadItem();
            break;
        default:
            exitItem();
    }
}

// Enter on a page reads it again; only on the last item does it lead back to the main menu.
void VelloqWindow::helpMenuKey(int KeyCode) {
    MissionFlow& f = flow();
    if (KeyCode == keys::kEscape) {
        toMainMenu();
        return;
    }
    wrapMenuItem(kHelpMenuLast);
    if (KeyCode == keys::kEnter && f.menuitem == kHelpMenuLast) {
        toMainMenu();
        return;
    }
    sayit(helpMenuItem(f.menuitem));
}

void VelloqWindow::backStoryKey(int KeyCode) {
    // Escape reaches the story only while no game is loaded: there is no
    // game to return to, so it goes back to the choice.
    if (KeyCode == keys::kEscape) {
        flow().menustate = MissionChoice;
        flow().menuitem = 0;
        sayit("Choose your mission");
        return;
    }
    // Enter is dealt with before the item is wrapped, because it begins the mission whichever page
    // is current.
    if (KeyCode == keys::kEnter) {
        beginMission();
        return;
    }
    const int last = backStoryLast(menu_.chosenmission);
    // A mission without pages has no range to wrap in and nothing to read.
    if (last == 0) return;
    wrapMenuItem(last);
    sayit(backStoryPage(menu_.chosenmission, flow().menuitem));
}

void VelloqWindow::missionMenuKey(int KeyCode) {
    MissionFlow& f = flow();
    wrapMenuItem(kMissionMenuLast);
    if (KeyCode != keys::kEnter) {
        sayit(missionMenuItem(f.menuitem));
        return;
    }
    if (f.menuitem == kMissionMenuLast) {
        toMainMenu();
        return;
    }
    // The item number serves as the mission number, so the missions must come first in the menu,
    // in order. The choice is only remembered here; the mission starts in beginMission.
    menu_.chosenmission = f.menuitem;
    f.menustate = BackStory;
    f.menuitem = 0;
    sayit("Arrow for back story, or enter to begin.");
}

void VelloqWindow::beginMission() {
    const int mission = menu_.chosenmission;
    const FileOutcome outcome = game_.beginmission(mission);
    // On failure the reason is spoken and this method leaves the menu fields alone, so that the
    // player can try again or go back.
    if (!outcome.ok) {
        sayit(outcome.spoken);
        return;
    }
    sayit(mission == 1 ? "Your eye opens." : "You stand up.");
}

void VelloqWindow::saveItem() {
    speech_.sayQuestion(
        "Type the file name you wish to save to, and press Enter.  Leave blank to cancel.");
    const std::string name = p_.dialogs.inputBox(
        "Type the file name you wish to save to.  Leave blank to cancel.", "Save game");
    const platform::FocusReturn back = speech_.focusReturns();
    // A blank name leaves the menu item where it is, so another Enter asks again.
    if (isBlankAnswer(name)) {
        sayit("Save canceled.");
        return;
    }
    const FileOutcome outcome = game_.savegame(name);
    if (!outcome.ok) {
        sayit(outcome.spoken);
        return;
    }
    sayit("Game saved as " + name + ".  Press escape to return to the game.");
    flow().menustate = MainMenu;
    // Only a successful save resets the item, so the next Enter lands on the first item instead of
    // saving once more.
    flow().menuitem = 0;
}

void VelloqWindow::loadItem() {
    speech_.sayQuestion(
        "Type the file name you wish to load, and press Enter.  Leave blank to cancel.");
    const std::string name = p_.dialogs.inputBox(
        "Type the file name you wish to load.  Leave blank to cancel.", "Load game");
    const platform::FocusReturn back = speech_.focusReturns();
    if (isBlankAnswer(name)) {
        sayit("Load canceled.");
        return;
    }
    const FileOutcome outcome = game_.loadgame(name);
    if (!outcome.ok) {
        sayit(outcome.spoken);
        return;
    }
    sayit("Game loaded.  Press escape to enter to the game.");
    // Set after loading, so the main menu is open whatever loadgame left in these fields. The
    // player then enters the game with Escape, which closes the menu once a mission is loaded.
    flow().menustate = MainMenu;
    flow().menuitem = 0;
}

void VelloqWindow::exitItem() {
    // Enter held down repeats into the wait below; each repeat would save
    // again and nest a wait inside this one, for as long as the key is held.
    if (leaving_) return;
    // Set before anything that can wait, and not cleared again in this method, so that a repeated
    // Enter returns at once.
    leaving_ = true;
    try {
        saveprogress();
    } catch (const platform::FileError& e) {
        // Leaving must not be blocked by a settings file that cannot be written.
        sayit(std::string("Your speech settings could not be saved: ") + e.what() + ".");
        // Has to come before the program ends, or the voice would be cut off in the middle of the
        // error message.
        letFailureBeHeard();
    }
    Holder.hold(0.5);
    p_.scheduler.doEvents();
    p_.scheduler.endProgram();
}

// The voice speaks inside this program, which would cut the sentence off as
// it ends; a screen reader speaks on by itself.
void VelloqWindow::letFailureBeHeard() {
    constexpr double kStep = 0.1;
    constexpr int kMostSteps = 100;  // ten seconds: a voice that never ends
    if (speech_.speechmode != kVoiceMode) return;
    // The voice is asked before each wait, so one that has already finished causes no delay.
    for (int step = 0; step < kMostSteps && speech_.voice().isSpeaking(); ++step)
        Holder.hold(kStep);
}

}  // namespace velloq
