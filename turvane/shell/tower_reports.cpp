/*
 * Queues the phrases and numbers that describe a tower, finding its type through reportedSlot so
 * that the wording fits. The build preview is handed its figures, while the standing tower's
 * report reads them from the tower and then opens the tower menu.
 */
#include "turvane/shell/tower_reports.h"

#include "turvane/engine/tower_catalogue.h"

namespace turvane {
namespace {

// selectedtower comes from the cursor and the mouse; a slot beyond the table
// reads as the preview tower rather than memory outside it.
int reportedSlot(const GameState& state) {
    const int slot = state.cursor.selectedtower;
    return slot >= 0 && slot <= kMaxTowers ? slot : towers::kPreview;
}

}  // namespace

// The arguments follow the spoken order, with rate of fire before range, as previewBuild passes
// them. The slot supplies only the type, which decides whether the damage is spoken as a
// percentage.
void towerstats(const GameState& state, PhraseSpeaker& say, double temp1, double temp2,
                double temp3, double temp4) {
    const int type = state.towers[reportedSlot(state)].towertype;
    say.queue("thistowercosts.wav", 13);
    say.number(temp1);
    say.queue("gold.wav", 8);
    say.queue("thistowerdoes.wav", 14);
    say.number(temp2);
    if (type == towers::kRelativity) say.queue("percent.wav", 8);
    say.queue("damage.wav", 12);
    say.queue("thistowerdeals.wav", 14);
    say.number(temp3);
    say.queue("shotsperminute.wav", 14);
    say.queue("rangeof.wav", 15);
    say.number(temp4);
    say.queue("tiles.wav", 15);
    say.queue("pressentertobuild.wav", 12);
}

void mytowerstats(GameState& state, PhraseSpeaker& say) {
    const int s = reportedSlot(state);
    const Tower& tower = state.towers[s];
    const bool frost = tower.towertype == towers::kFrost;
    say.queue(frost ? "thistowerslows.wav" : "thistowerdoes.wav", 14);
    say.number(tower.towerdamage);
    if (tower.towertype == towers::kRelativity) say.queue("percent.wav", 8);
    if (frost) {
        say.queue("percent.wav", 12);
    } else {
        say.queue("damage.wav", 12);
    }
    say.queue("thistowerdeals.wav", 14);
    say.number(tower.towerrof);
    say.queue("shotsperminute.wav", 14);
    say.queue("rangeof.wav", 15);
    say.number(tower.towerrange);
    say.queue("tiles.wav", 15);
    say.queue("selltower.wav", 22);
    say.number(returnstats(state, s, stats::kValue));
    say.queue("gold.wav", 12);
    // With this state and item 0, towerMenuBlock passes the next key on and saleBlock accepts
    // Backspace for the selected tower.
    state.menu.menustate = menus::kTower;
    state.menu.menuitem = 0;
}

}  // namespace turvane
