/*
 * Turns key presses into changes of the selection, the entries, the speech engine or the voice
 * rate, or into the start of a program. Form_KeyDown passes a key to dispatch, which chooses by
 * key; digit, arrow, homeOrEnd and letter then choose by modifier. Moves of the selection end in
 * jumpTo, which sets store.selected and starts the cross-fade, while handlers that change shelf
 * set store.curshelf themselves. Moves of an entry end in saveshelf. launch runs events while it
 * waits, so Form_KeyDown can be entered again before launch has returned; keysending turns such
 * keys away.
 */
#include "thezorvel/engine/launcher_keys.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/core/key_sending_guard.h"
#include "platform/core/numbers.h"
#include "thezorvel/engine/program_launch.h"

namespace thezorvel {

using namespace keys;

namespace {

constexpr double kLaunchWaitSeconds = 1.5;
constexpr const char* kShelfSound = "sounds/menu/shelf.wav";
constexpr const char* kMoveSound = "sounds/menu/move.wav";

// The digit keys count shelves from 1, with 0 standing for the last one: kDigit0 + 3 gives shelf
// 3, kDigit0 itself gives kLastShelf.
int shelfOfDigit(int KeyCode) {
    return KeyCode == kDigit0 ? kLastShelf : KeyCode - kDigit0;
}

// Relies on a letter's key code being its capital's character code, so "chess" and "Chess" both
// match the C key. The cast matters because toupper is undefined for negative values, which a
// plain char outside ASCII can have. An empty name matches no key.
bool startsWithLetter(const std::string& name, int KeyCode) {
    return !name.empty() && std::toupper(static_cast<unsigned char>(name.front())) == KeyCode;
}

}  // namespace

void LauncherKeys::Form_KeyDown(int KeyCode, int Shift) {
    // Tested before keysending, which is 1 during a launch; placed after that test, Escape would
    // be dropped while the launch waits.
    if (KeyCode == kEscape) {
        escape(Shift);
        return;
    }
    // The program's own keystrokes, and every key while a launch is under way.
    if (z_.speech.state().keysending == 1) return;
    try {
        dispatch(KeyCode, Shift);
    } catch (const std::exception& e) {
        // Errors thrown by a handler end here, among them launch's rethrown failure and
        // changeRate's missing voice, so handlers need not speak "Error" themselves.
        z_.log.add(std::string("error in Form_KeyDown: ") + e.what());
        z_.sayit("Error");
    }
}

void LauncherKeys::escape(int Shift) {
    if (Shift == platform::NoShift) z_.services().window.minimize();
    // Ends the program from any depth, also from inside a launch's wait.
    if (Shift == platform::ShiftKey) z_.services().scheduler.endProgram();
}

// Enter, Page Up, Page Down and Tab act whatever Shift holds; the other handled keys need an exact
// modifier and otherwise do nothing.
void LauncherKeys::dispatch(int KeyCode, int Shift) {
    if (KeyCode >= kDigit0 && KeyCode <= kDigit9) return digit(shelfOfDigit(KeyCode), Shift);
    if (KeyCode >= kA && KeyCode <= kZ) return letter(KeyCode, Shift);
    switch (KeyCode) {
        case kSpace:
            if (Shift == platform::ShiftKey) editor_.openWithContents();
            if (Shift == platform::CtrlKey) editor_.openOnSelected();
            break;
        case kHome:
        case kEnd:
            homeOrEnd(KeyCode == kHome, Shift);
            break;
        case kLeft:
        case kUp:
        case kRight:
        case kDown:
            arrow(KeyCode, Shift);
            break;
        case kEnter:
            launch();
            break;
        case kPageUp:
        case kPageDown:
            changeRate(KeyCode == kPageUp ? 1 : -1);
            break;
        case kTab:
            nextEngine();
            break;
        default:
            break;
    }
}

void LauncherKeys::digit(int shelf, int Shift) {
    if (Shift == platform::NoShift) goToShelf(shelf);
    if (Shift == platform::ShiftKey) moveToShelf(shelf);
}

void LauncherKeys::arrow(int KeyCode, int Shift) {
    const int direction = KeyCode == kLeft || KeyCode == kUp ? -1 : 1;
    const bool vertical = KeyCode == kUp || KeyCode == kDown;
    if (Shift == platform::NoShift) vertical ? nextShelf(direction) : nextOnShelf(direction);
    if (Shift == platform::ShiftKey) vertical ? moveOneShelf(direction) : exchange(direction);
}

void LauncherKeys::homeOrEnd(bool home, int Shift) {
    if (Shift == platform::NoShift) firstOrLastOnShelf(home);
    if (Shift == platform::CtrlKey) firstOrLastOfAll(home);
}

// --- moving the selection ---

void LauncherKeys::jumpTo(int target, int slide) {
    z_.fader.switchpreview(target, slide);
}

// The search direction follows the shelf numbers: from shelf 2, shelf 5 is searched with 1 and
// shelf 1 with -1. curshelf is changed before the search and stays changed even when the search
// returns the entry already selected.
void LauncherKeys::goToShelf(int shelf) {
    EntryStore& store = z_.store;
    if (checkshelf(store, shelf) == 0) return;
    const int direction = shelf > store.curshelf ? 1 : -1;
    store.curshelf = shelf;
    const int target = nextselected(store, store.selected, direction, shelf);
    if (target == store.selected) return;
    z_.makesound(z_.programFile(kShelfSound));
    jumpTo(target, 0);
}

void LauncherKeys::nextShelf(int direction) {
    EntryStore& store = z_.store;
    const int shelf = nextshelf(store, direction);
    if (shelf == store.curshelf) return;
    store.curshelf = shelf;
    const int target = nextselected(store, store.selected, direction, shelf);
    if (target == store.selected) return;
    z_.sayit(platform::numberText(shelf));
    z_.makesound(z_.programFile(kShelfSound));
    jumpTo(target, 0);
}

void LauncherKeys::nextOnShelf(int direction) {
    EntryStore& store = z_.store;
    if (store.entrycount < 2) return;
    const int target = nextselected(store, store.selected, direction, store.curshelf);
    if (target == store.selected) return;
    jumpTo(target, direction);
}

// Walks the entries in store order. For the first one the loop stops at the first match; for the
// last one each match overwrites the one before. 0 means that the shelf has no named entry, as
// entries count from 1.
void LauncherKeys::firstOrLastOnShelf(bool first) {
    EntryStore& store = z_.store;
    int target = 0;
    for (int i = 1; i <= store.entrycount; ++i) {
        if (!store.isNamed(i) || store.entryshelf[i] != store.curshelf) continue;
        target = i;
        if (first) break;
    }
    if (target == 0 || target == store.selected) return;
    jumpTo(target, -1);
}

void LauncherKeys::firstOrLastOfAll(bool first) {
    EntryStore& store = z_.store;
    int target = 0;
    for (int i = 1; i <= store.entrycount; ++i) {
        if (!store.isNamed(i)) continue;
        // Equal shelves are settled by store order: `<` keeps the earlier entry for Home, `>=`
        // takes the later one for End. With entries on shelves 2, 1, 1, 2, Home finds entry 2 and
        // End finds entry 4.
        const bool better =
            target == 0 || (first ? store.entryshelf[i] < store.entryshelf[target]
                                  : store.entryshelf[i] >= store.entryshelf[target]);
        if (better) target = i;
    }
    if (target == 0 || target == store.selected) return;
    jumpTo(target, -1);
    store.curshelf = store.entryshelf[target];
}

void LauncherKeys::letter(int KeyCode, int Shift) {
    if (Shift != platform::NoShift && Shift != platform::ShiftKey) return;
    EntryStore& store = z_.store;
    const int from = store.selected;
    // Shift widens the search from the current shelf to all shelves, which is why curshelf is
    // taken from the target at the end.
    auto matches = [&](int i) {
        return startsWithLetter(store.entryname[i], KeyCode) &&
               (Shift == platform::ShiftKey || store.entryshelf[i] == store.curshelf);
    };
    int target = 0;
    // Searches onward from the selection, then wraps round: with entry 3 of 5 selected the order
    // is 4, 5, 1, 2. The selected entry is left out, so a letter that only it matches does
    // nothing.
    for (int i = from + 1; i <= store.entrycount && target == 0; ++i)
        if (matches(i)) target = i;
    for (int i = 1; i < from && target == 0; ++i)
        if (matches(i)) target = i;
    if (target == 0) return;
    jumpTo(target, target > from ? 1 : -1);
    store.curshelf = store.entryshelf[target];
}

// --- moving the selected entry ---

void LauncherKeys::announceMove() {
    z_.makesound(z_.programFile(kMoveSound));
    z_.sayit("Moved to shelf " + platform::numberText(z_.store.curshelf) + ".");
    z_.saveshelf();
}

void LauncherKeys::moveToShelf(int shelf) {
    EntryStore& store = z_.store;
    // Nothing to move in an empty store.
    if (shelf == store.curshelf || !store.inUse(store.selected)) return;
    store.curshelf = shelf;
    store.entryshelf[store.selected] = shelf;
    announceMove();
}

void LauncherKeys::moveOneShelf(int direction) {
    EntryStore& store = z_.store;
    // Counts from curshelf and stops at either end instead of wrapping: one step past kLastShelf
    // is refused and nothing is changed.
    const int shelf = store.curshelf + direction;
    if (shelf < kFirstShelf || shelf > kLastShelf || !store.inUse(store.selected)) return;
    // The entry goes to the shelf the user hears, whichever shelf it stood on.
    store.curshelf = shelf;
    store.entryshelf[store.selected] = shelf;
    announceMove();
}

void LauncherKeys::exchange(int direction) {
    EntryStore& store = z_.store;
    if (store.entrycount < 2 || !store.inUse(store.selected)) return;
    const int other = nextselected(store, store.selected, direction, store.curshelf);
    // The two entries trade places in the store, the editor's update slot is told, and only then
    // does the selection move to `other`. The same entry thus stays selected, and its preview
    // plays on without being reopened.
    store.swapEntries(other, store.selected);
    target_.swapped(other, store.selected);
    store.selected = other;
    z_.makesound(z_.programFile(kMoveSound));
    z_.saveshelf();
}

// --- the rest ---

void LauncherKeys::launch() {
    const EntryStore& store = z_.store;
    // The entry as it was when Enter went down: events run during the waits below.
    const Entry entry = store.entry(store.selected);
    if (store.entrycount == 0 || entry.path.empty()) return;
    platform::Platform& p = z_.services();
    // Held for the whole launch, as the waits below run events and a second Enter would otherwise
    // start a launch inside this one. On a failure it is destroyed before Form_KeyDown's handler
    // speaks.
    const platform::KeySendingGuard launching(z_.speech.state().keysending);
    z_.makesound(entry.wav);
    p.scheduler.doEvents();
    z_.hold(kLaunchWaitSeconds);
    p.window.minimize();
    z_.fader.fadeOutCurrent(kFullLevel);
    // With appactive already 0, handleFocus does not begin a second full fade-out when the focus
    // leaves, and it opens the selected preview afresh once the window is active again.
    z_.fader.state().appactive = 0;
    try {
        p.scheduler.doEvents();
        const LaunchPlan plan = planLaunch(z_.folder(), entry.path, entry.args);
        p.scheduler.doEvents();
        // A refused start is turned into an exception so that it takes the same way back as an
        // error thrown by planLaunch.
        if (!p.process.launch(plan.program, plan.args, plan.folder)) {
            throw LaunchError("could not start \"" + plan.program + "\"");
        }
    } catch (const std::exception&) {
        // Failures only: the program's end unwinds through here untouched.
        comeBackFromFailedLaunch();
        throw;
    }
}

// Nothing took the launcher's place: the window comes back with the keyboard
// focus (a minimised window has lost it, and the keys would go elsewhere), so
// the "Error" that follows is heard there and the next key works. The preview
// returns as on any return to the window, but without its name, which would
// cut the "Error" short.
void LauncherKeys::comeBackFromFailedLaunch() {
    platform::Platform& p = z_.services();
    // Comes before the window is restored and events run: handleFocus clears returnwithoutname as
    // it reads it, so asking later could be too late to keep the name quiet.
    z_.fader.returnWithoutName();
    p.window.restore();
    p.scheduler.doEvents();
}

void LauncherKeys::changeRate(int step) {
    SpeechState& speech = z_.speech.state();
    // At either limit the rate stays put but is still announced and saved.
    speech.sapirate = std::clamp(speech.sapirate + step, kMinRate, kMaxRate);
    // As before, without a voice the new rate is kept but neither said nor saved.
    if (speech.sapiready != 1 || !speech.voice) throw std::runtime_error("there is no voice");
    speech.voice->setRate(speech.sapirate);
    z_.sayit("Sapi rate changed to " + platform::numberText(speech.sapirate) + ".");
    z_.saveprogress();
}

void LauncherKeys::nextEngine() {
    SpeechState& speech = z_.speech.state();
    platform::WindowServices& window = z_.services().window;
    // Steps through the modes in order and wraps from kModeJaws, or anything above it, to
    // kModeSapi. The new mode is stored before the switch, so jawsChosen already finds it set.
    speech.speechmode = speech.speechmode >= kModeJaws ? kModeSapi : speech.speechmode + 1;
    switch (speech.speechmode) {
        case kModeSapi:
            window.setCaption(kRestingCaption);
            z_.makesound(z_.programFile("sounds/menu/SAPI.wav"));
            break;
        case kModeNvda:
            window.setCaption(kRestingCaption);
            z_.makesound(z_.programFile("sounds/menu/NVDA.wav"));
            break;
        case kModeWindowEyes:
            z_.makesound(z_.programFile("sounds/menu/WE.wav"));
            break;
        default:
            // A reader still being reached, or looked for again now, is
            // given its chance: should it not answer, the launcher falls
            // back when that becomes known.
            z_.jawsChosen();
            if (z_.speech.jawsMayAnswer()) {
                window.setCaption(kRestingCaption);
                z_.makesound(z_.programFile("sounds/menu/JAWS.wav"));
            } else {
                z_.jawsNotResponding();
            }
            break;
    }
    // Saved after the switch because jawsNotResponding may have gone back to the built-in voice
    // and leaves the saving to its caller.
    z_.saveprogress();
}

}  // namespace thezorvel
