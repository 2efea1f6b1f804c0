/*
 * Acts on one control key of play and speaks the outcome. controlKeys picks a helper by key code:
 * status only reads the running game, while the others change a setting and then queue the phrase
 * that names its new value. Speed and mouse area are each held in more than one place, so their
 * helpers bring the timer interval or the cursor limits into line in the same call.
 */
#include "turvane/shell/control_keys.h"

#include <array>
#include <string_view>

namespace turvane {
namespace {

// Indexed by gamespeed, like kTickMs; the empty entry fills index 0, so "slow.wav" answers to 1.
constexpr std::array<std::string_view, 5> kSpeedNames = {"", "slow.wav", "normal.wav", "fast.wav",
                                                         "blazing.wav"};
constexpr int kMouseRangeStep = 100;
constexpr int kSmallestMouseRange = 200;

void status(KeyServices& services, int KeyCode) {
    const RunningGame& game = services.state.game;
    PhraseSpeaker say = services.speaker();
    say.interrupt();
    switch (KeyCode) {
        case keys::kZ:
            say.queue("youhave.wav", 12);
            say.number(Int(game.money));
            say.queue("gold.wav", 10);
            break;
        case keys::kX:
            say.queue("youhave.wav", 10);
            say.number(game.lives);
            say.queue("livesremaining.wav", 10);
            break;
        case keys::kC:
            say.queue("currentlylevel.wav", 12);
            say.number(game.level);
            break;
        // V lands here, as controlKeys passes on only Z, X, C and V.
        default:
            say.queue("currentscoreis.wav", 16);
            say.number(game.score);
            say.queue("points.wav", 12);
            break;
    }
}

// A flag counts as set when it is anything but 0.
void toggle(KeyServices& services, int& flag, std::string_view on, std::string_view off) {
    PhraseSpeaker say = services.speaker();
    say.interrupt();
    // Read before the flag is rewritten, since it picks the phrase too: gridoff at 0 becomes 1 and
    // speaks "gridoff.wav".
    const bool wasSet = flag != 0;
    flag = wasSet ? 0 : 1;
    say.queue(wasSet ? off : on, 12);
}

void stepSpeed(KeyServices& services, int step) {
    int& speed = services.state.settings.gamespeed;
    speed += step;
    // The speed wraps at both ends: a step up from blazing gives slow, a step down from slow gives
    // blazing. This has to happen before speed is used as an index below.
    if (speed > speeds::kBlazing) speed = speeds::kSlow;
    if (speed < speeds::kSlow) speed = speeds::kBlazing;
    if (services.gameTick) services.gameTick->setInterval(speeds::kTickMs[speed]);
    services.speaker().replace(kSpeedNames[speed], 12);
}

// The virtual mouse stays where it is: the next movement brings it back
// inside the new area.
void resizeMouseArea(KeyServices& services, int KeyCode) {
    CursorState& c = services.state.cursor;
    // At 200 or less W changes nothing and stays silent, though the press still ends: from 300 one
    // W gives 200, and the next is ignored.
    if (KeyCode == keys::kW && c.mouserange <= kSmallestMouseRange) return;
    c.mouserange += KeyCode == keys::kQ ? kMouseRangeStep : -kMouseRangeStep;
    c.mousexmin = 0;
    c.mouseymin = 0;
    // The arrow keys divide this span by the map size to move the virtual mouse, so a range of 300
    // on a map 20 wide makes 15 units a tile.
    c.mousexmax = c.mouserange;
    c.mouseymax = c.mouserange;
    PhraseSpeaker say = services.speaker();
    say.interrupt();
    say.queue(KeyCode == keys::kQ ? "zoomout.wav" : "zoomin.wav", 20);
}

}  // namespace

KeyFlow controlKeys(KeyServices& services, int KeyCode, int Shift) {
    GameState& state = services.state;
    switch (KeyCode) {
        case keys::kZ:
        case keys::kX:
        case keys::kC:
        case keys::kV:
            status(services, KeyCode);
            return KeyFlow::EndPress;
        case keys::kA:
            toggle(services, state.settings.gridoff, "gridoff.wav", "gridon.wav");
            return KeyFlow::EndPress;
        case keys::kS:
            toggle(services, state.settings.earningsoff, "earningsoff.wav", "earningson.wav");
            return KeyFlow::EndPress;
        case keys::kD:
            toggle(services, state.game.frozen, "gamepaused.wav", "gameunpaused.wav");
            return KeyFlow::EndPress;
        case keys::kF:
            // F with Ctrl or Alt held is no key of these.
            if (Shift != 0 && Shift != 1) return KeyFlow::Continue;
            stepSpeed(services, Shift == 0 ? 1 : -1);
            return KeyFlow::EndPress;
        case keys::kT:
            services.phrases().letHeadStart();
            return KeyFlow::EndPress;
        case keys::kQ:
        case keys::kW:
            resizeMouseArea(services, KeyCode);
            return KeyFlow::EndPress;
        default:
            return KeyFlow::Continue;
    }
}

}  // namespace turvane
