/*
 * Handles a key press for the player's towers, first in the menus and then in the sale, and stops
 * as soon as a step returns EndPress. The menu state picks between upgrading and building, and
 * within a menu Enter buys while other keys preview. Prices pass between functions through the
 * shared scratchvalue, and the preview tower is filled in before its stats are asked for.
 * Purchases and sales change menustate, which decides what the next key press does.
 */
#include "turvane/shell/tower_building.h"

#include <algorithm>
#include <array>

#include "turvane/engine/cursor_sounds.h"
#include "turvane/engine/tower_catalogue.h"
#include "turvane/shell/tower_reports.h"

namespace turvane {
namespace {

constexpr int kBuildItems = towers::kTypes;
constexpr int kUpgradeItems = 3;  // the stat kinds damage, range, rate of fire

struct BuildItem {
    double price;
    std::string_view name;
    int nameTicks;
};
// Entry 0 is blank so that menu item, tower type and table index are the same number: item 2 is
// type 2, the cannon tower at 65 gold.
constexpr std::array<BuildItem, kBuildItems + 1> kBuildItemTable = {{
    {0, "", 0},
    {25, "rifletower.wav", 10},
    {65, "cannontower.wav", 10},
    {40, "snipertower.wav", 10},
    {25, "microwavetower.wav", 14},
    {50, "frosttower.wav", 10},
    {40, "relativitytower.wav", 10},
}};

struct Phrase {
    std::string_view file;
    int ticks;
};
// By stat kind: what a stat at level 5 is called, and the preview's opening.
constexpr std::array<Phrase, kUpgradeItems + 1> kStatNames = {
    {{"", 0}, {"damage.wav", 9}, {"range.wav", 9}, {"rof.wav", 10}}};
constexpr std::array<Phrase, kUpgradeItems + 1> kUpgradeTo = {
    {{"", 0}, {"upgradedamageto.wav", 16}, {"upgraderangeto.wav", 18}, {"upgraderofto.wav", 18}}};
constexpr Phrase kUpgradeEffectTo{"upgradeeffectto.wav", 14};  // a frost tower's damage

// Spoken when all 100 tower slots hold standing towers.
constexpr Phrase kNoTowerSlot{"nomoretowers.wav", 18};

bool cursorOnLand(const GameState& state) {
    const int code = state.map.tilemap.valueOr(state.cursor.cursorx, state.cursor.cursory, -1);
    return tiles::isLand(code);
}

int& statLevel(Tower& tower, int kind) {
    switch (kind) {
        case stats::kDamage:
            return tower.damagelevel;
        case stats::kRange:
            return tower.rangelevel;
        default:
            return tower.roflevel;
    }
}

double& statField(Tower& tower, int kind) {
    switch (kind) {
        case stats::kDamage:
            return tower.towerdamage;
        case stats::kRange:
            return tower.towerrange;
        default:
            return tower.towerrof;
    }
}

// Leaves no item chosen, so towerMenuBlock passes further keys by until an item is picked again.
// The clear comes before the phrase is queued, so the refusal does not wait behind earlier speech.
void refuseBuild(KeyServices& services, const Phrase& phrase) {
    MenuPosition& menu = services.state.menu;
    menu.menustate = menus::kBuild;
    menu.menuitem = 0;
    PhraseSpeaker say = services.speaker();
    say.clear();
    say.queue(phrase.file, phrase.ticks);
    say.letHeadStart();
}

void previewBuild(KeyServices& services, int type) {
    GameState& state = services.state;
    PhraseSpeaker say = services.speaker();
    say.queue(kBuildItemTable[type].name, kBuildItemTable[type].nameTicks);
    say.letHeadStart();
    // Both menus share this preview tower, so its type and all three levels are set here;
    // otherwise a higher level left by previewUpgrade would remain in the preview of a new level 1
    // tower.
    Tower& preview = state.previewtower();
    preview.towertype = type;
    preview.damagelevel = preview.rangelevel = preview.roflevel = 1;
    const double damage = returnstats(state, towers::kPreview, stats::kDamage);
    const double rof = returnstats(state, towers::kPreview, stats::kRateOfFire);
    const double range = returnstats(state, towers::kPreview, stats::kRange);
    towerstats(state, say, buildPrice(type), damage, rof, range);
}

// Tests money, then the mode's rule, then room, and takes the price only after all three, so a
// refused build costs nothing. Exactly enough is enough: 65 gold buys a cannon tower and leaves 0,
// while 64 is turned down with the item still chosen.
KeyFlow build(KeyServices& services, int type) {
    GameState& state = services.state;
    PhraseSpeaker say = services.speaker();
    state.scratch.scratchvalue = buildPrice(type);
    if (state.scratch.scratchvalue > state.game.money) {
        say.queue("notenoughmoney.wav", 10);
        say.letHeadStart();
        return KeyFlow::EndPress;
    }
    const std::string_view refusal = buildRuleRefusal(state, type);
    if (!refusal.empty()) {
        refuseBuild(services, {refusal, 10});
        return KeyFlow::EndPress;
    }
    // The table has room for 100 towers; the price is only taken for a tower
    // that can stand.
    if (!hasFreeTowerSlot(state)) {
        refuseBuild(services, kNoTowerSlot);
        return KeyFlow::EndPress;
    }
    state.game.money -= state.scratch.scratchvalue;
    say.queue("towerplaced.wav", 10);
    say.letHeadStart();
    say.queue("towerconstructed.wav", 10);
    // The new tower becomes the selected one, because the upgrade menu opened next acts on
    // selectedtower.
    state.cursor.selectedtower =
        builttower(state, type, state.cursor.cursorx, state.cursor.cursory);
    state.menu.menustate = menus::kUpgrade;
    state.menu.menuitem = 0;
    return KeyFlow::EndPress;
}

KeyFlow buildMenu(KeyServices& services, int KeyCode) {
    GameState& state = services.state;
    MenuPosition& menu = state.menu;
    if (!cursorOnLand(state)) return KeyFlow::EndPress;
    // Wraps the item before it indexes the price table: -1 becomes 6 and 7 becomes 1. Item 0 has
    // already been turned away by towerMenuBlock.
    if (menu.menuitem < 0) menu.menuitem = kBuildItems;
    if (menu.menuitem > kBuildItems) menu.menuitem = 1;
    if (towerOnCursor(state) != 0) return KeyFlow::EndPress;
    if (KeyCode != keys::kEnter) {
        previewBuild(services, menu.menuitem);
        return KeyFlow::Continue;
    }
    return build(services, menu.menuitem);
}

// Speaks what the next level of stat `kind` of tower `s` gives and costs,
// leaving the price in scratchvalue.
void previewUpgrade(KeyServices& services, int s, int kind, int level) {
    GameState& state = services.state;
    PhraseSpeaker say = services.speaker();
    const int type = state.towers[s].towertype;
    const Phrase opening =
        kind == stats::kDamage && type == towers::kFrost ? kUpgradeEffectTo : kUpgradeTo[kind];
    say.queue(opening.file, opening.ticks);
    say.letHeadStart();
    Tower& preview = state.previewtower();
    preview.towertype = type;
    statLevel(preview, kind) = level + 1;
    // scratchvalue holds the stat here and the price further down; upgradeMenu reads it after the
    // call, so the price must be the last value written.
    state.scratch.scratchvalue = returnstats(state, towers::kPreview, kind);
    say.number(state.scratch.scratchvalue);
    const bool inPercent = type == towers::kFrost || type == towers::kRelativity;
    if (kind == stats::kDamage && inPercent) say.queue("percent.wav", 10);
    if (kind == stats::kRateOfFire) say.queue("shotsperminute.wav", 18);
    say.queue("thiswillcost.wav", 16);
    state.scratch.scratchvalue = upgradeprice(type, kind, level + 1);
    say.number(state.scratch.scratchvalue);
    say.queue("gold.wav", 8);
}

KeyFlow upgradeMenu(KeyServices& services, int KeyCode) {
    GameState& state = services.state;
    MenuPosition& menu = state.menu;
    if (!cursorOnLand(state)) return KeyFlow::EndPress;
    if (menu.menuitem < 0) menu.menuitem = kUpgradeItems;
    if (menu.menuitem > kUpgradeItems) menu.menuitem = 1;
    // The upgrade goes to the selected tower, whatever stands under the cursor; the range check
    // keeps 0, for none selected, and stray slots away from the table.
    const int s = state.cursor.selectedtower;
    if (s < 1 || s > kMaxTowers) return KeyFlow::EndPress;
    const int kind = menu.menuitem;
    Tower& tower = state.towers[s];
    const int level = statLevel(tower, kind);
    PhraseSpeaker say = services.speaker();
    if (level >= kMaxUpgradeLevel) {
        say.queue(kStatNames[kind].file, kStatNames[kind].ticks);
        say.queue("upgradesmax.wav", 18);
        say.letHeadStart();
        return KeyFlow::EndPress;
    }
    // Runs on Enter as well, since it works out the price; the speech it queued is then cleared
    // before the outcome is spoken.
    previewUpgrade(services, s, kind, level);
    if (KeyCode != keys::kEnter) return KeyFlow::Continue;
    say.clear();
    const double price = state.scratch.scratchvalue;
    if (price > state.game.money) {
        say.queue("notenoughmoney.wav", 10);
        say.letHeadStart();
        return KeyFlow::EndPress;
    }
    state.game.money -= price;
    // The level must rise before the stat is worked out for it. The result is stored in the tower
    // because mytowerstats speaks the stored fields.
    statLevel(tower, kind) += 1;
    statField(tower, kind) = returnstats(state, s, kind);
    menu.menustate = menus::kTower;
    say.clear();
    say.queue("upgradepurchased.wav", 10);
    say.letHeadStart();
    return KeyFlow::EndPress;
}

}  // namespace

double buildPrice(int type) {
    return type >= 1 && type <= kBuildItems ? kBuildItemTable[type].price : 0;
}

// Counts occupied slots, since a sold tower leaves a free slot within towercount. With towercount
// 5 and one slot free, standing is 4 and the four-tower mode refuses; with two free it is 3 and
// the build may go ahead. The two type rules stop at the first clashing tower, so with no tower
// standing none of the three refuses.
std::string_view buildRuleRefusal(const GameState& state, int type) {
    const int gamemode = state.game.gamemode;
    int standing = 0;
    const int towercount = std::min(state.game.towercount, kMaxTowers);
    for (int slot = 1; slot <= towercount; ++slot) {
        const int standingType = state.towers[slot].towertype;
        if (standingType <= towers::kFree) continue;
        ++standing;
        if (gamemode == modes::kJackOfAll && standingType == type) return "towerscantmatch.wav";
        if (gamemode == modes::kSpecialist && standingType != type) return "towersmustmatch.wav";
    }
    if (gamemode == modes::kFourKings && standing == 4) return "4towerlimit.wav";
    return {};
}

// Cuts speech off only while an item is chosen; with item 0 the key passes through and speech runs
// on. A purchase ends the press, which keeps the same key from acting again in the menu it has
// just opened.
KeyFlow towerMenuBlock(KeyServices& services, int KeyCode) {
    MenuPosition& menu = services.state.menu;
    if (menu.menuitem == 0) return KeyFlow::Continue;
    services.speaker().interrupt();
    if (menu.menustate == menus::kUpgrade && upgradeMenu(services, KeyCode) == KeyFlow::EndPress)
        return KeyFlow::EndPress;
    if (menu.menustate == menus::kBuild && buildMenu(services, KeyCode) == KeyFlow::EndPress)
        return KeyFlow::EndPress;
    return KeyFlow::Continue;
}

KeyFlow saleBlock(KeyServices& services, int KeyCode) {
    GameState& state = services.state;
    const int s = state.cursor.selectedtower;
    if (KeyCode != keys::kBackspace || state.menu.menustate != menus::kTower || s == 0)
        return KeyFlow::Continue;
    if (s < 1 || s > kMaxTowers) return KeyFlow::Continue;
    // Asked for while the slot still holds the tower, because the next steps mark it free.
    state.scratch.scratchvalue = returnstats(state, s, stats::kValue);
    state.game.money += state.scratch.scratchvalue;
    PhraseSpeaker say = services.speaker();
    say.clear();
    say.queue("towersold.wav", 10);
    say.letHeadStart();
    // Freed in place: towercount stays as it is and the other towers keep their slot numbers.
    state.towers[s].towertype = towers::kFree;
    state.cursor.selectedtower = 0;
    state.menu.menustate = menus::kBuild;
    state.menu.menuitem = 0;
    return KeyFlow::Continue;
}

KeyFlow towerBlocks(KeyServices& services, int KeyCode) {
    if (towerMenuBlock(services, KeyCode) == KeyFlow::EndPress) return KeyFlow::EndPress;
    return saleBlock(services, KeyCode);
}

}  // namespace turvane
