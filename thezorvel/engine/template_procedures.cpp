/*
 * Runs a keyboard menu, loads and saves game files, and computes the volume, pan and bearing of a
 * sound on a plane. A key enters at menus, which moves the cursor through cycleme and on Enter
 * hands the item to chooseMainItem; menustate and menuitem carry the position between keys.
 * Loading goes from loadgame through an optional fixfile to readGame, which leaves one value in
 * the speech state. sound2D takes its bearing from gettheda and its cosine from the lookup table.
 * File and lookup errors are caught and logged here, so callers get a 0 or a spoken message
 * instead of an exception.
 */
#include "thezorvel/engine/template_procedures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/bounded_read.h"
#include "platform/core/numbers.h"
#include "platform/core/textfile.h"
#include "thezorvel/engine/launcher_keys.h"

namespace thezorvel {

using namespace keys;

namespace {

constexpr int kMainMenu = 1;
constexpr int kMainItems = 4;
constexpr int kLastItemMark = 99;
constexpr double kHearingRange = 16;
constexpr double kPanPerStep = 1500;
constexpr double kFarthestPan = 10000;
constexpr double kQuietest = -5000;
// A saved game is three short values: any file beyond the small cap is not one.
constexpr std::uint64_t kGameFileCap = platform::kSmallFileCap;
constexpr const char* kLoadPrompt = "Enter the file name to load, or leave blank to cancel.";

// A file name without a folder: the template's files stay in the program folder.
bool isPlainName(const std::string& name) {
    // The explicit length 3 keeps the NUL in the search set; without it the literal would end
    // there and a name with an embedded NUL would pass.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// A text's lines as fixfile first splits them: a line ends at CR LF or at a
// lone CR; a line feed alone stays in the line, for fixfile to split there.
std::vector<std::string> crEndedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            line += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back(std::move(line));
        // A moved-from string has unspecified content, so it is cleared before it collects the
        // next line.
        line.clear();
    }
    // A last line without an ending still counts, but a final CR adds no empty line: "a\r\nb" and
    // "a\r\nb\r" both give a and b.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

bool hasBareLineFeed(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return true;
    return false;
}

}  // namespace

double TemplateProcedures::tableValue(const std::array<double, kTrigEntries>& table, double angle,
                                      const char* name) {
    try {
        // An infinite angle would keep the turning loops going forever, and a NaN would pass both
        // and reach the cast to an index. The throw lands in the catch below, so the caller gets
        // 0.
        if (!std::isfinite(angle)) throw std::domain_error("the angle is not a number");
        // A far-off angle is brought near first, so the turns below stay few.
        if (std::fabs(angle) > 1000 * kTableTurn) angle = std::fmod(angle, kTableTurn);
        while (angle < 0) angle += kTableTurn;
        while (angle > kTableTurn) angle -= kTableTurn;
        // One entry stands for a hundredth of a radian: -1 turns to 5.283186 and reads entry 528.
        // A full turn is not folded to 0, so the table must reach entry 628; at() turns a miss
        // into a logged error.
        return table.at(static_cast<std::size_t>(platform::roundEven(angle * 100)));
    } catch (const std::exception& e) {
        z_.log.add(std::string("error in ") + name + ": " + e.what());
        return 0;
    }
}

double TemplateProcedures::quicksin(double temp) {
    return tableValue(z_.tables.sintable, temp, "quicksin");
}

double TemplateProcedures::quickcos(double temp) {
    return tableValue(z_.tables.costable, temp, "quickcos");
}

void TemplateProcedures::fixfile(const std::string& tempm) {
    try {
        // The whole text is in memory before a writer is opened on the same path.
        const std::string text = platform::readWholeFile(tempm, kGameFileCap);
        platform::TextFileWriter out(tempm);
        for (const std::string& line : crEndedLines(text)) {
            std::size_t start = 0;
            for (std::size_t feed = line.find('\n'); feed != std::string::npos;
                 feed = line.find('\n', start)) {
                out.line(line.substr(start, feed - start));
                start = feed + 1;
            }
            // Writes what follows the last feed. An empty line ended by CR has nothing here and so
            // disappears, while "a\nb" comes out as two lines.
            if (start < line.size()) out.line(line.substr(start));
        }
        out.commit();
    } catch (const std::exception& e) {
        z_.log.add(std::string("error in fixfile: ") + e.what());
    }
}

void TemplateProcedures::cycleme(int KeyCode, int /*Shift*/, int temp, int flock) {
    const std::string arrows = z_.programFile("sounds/menu/arrows.wav");
    if (KeyCode == kLeft || KeyCode == kUp) {
        --menuitem;
        z_.makesound(arrows);
    }
    if (KeyCode == kRight || KeyCode == kDown) {
        ++menuitem;
        z_.makesound(arrows);
    }
    // The mark is tested after the arrow step and before the range rules, so it selects the last
    // item whatever flock is.
    if (menuitem == kLastItemMark) {
        menuitem = temp;
    } else if (flock == 0) {
        // With 4 items, down from 4 gives 5 and then 1, and up from 1 gives 0 and then 4.
        if (menuitem <= 0) menuitem = temp;
        if (menuitem > temp) menuitem = 1;
    } else if (flock == 1) {
        if (menuitem <= 0) menuitem = 1;
        if (menuitem > temp) menuitem = temp;
    }
}

int TemplateProcedures::menus(int KeyCode, int Shift) {
    if (KeyCode == kEnter && menustate != 0) z_.makesound(z_.programFile("sounds/menu/enter.wav"));
    if (menustate != kMainMenu) return 0;
    // Enter before any item was reached acts as an arrow: the cursor goes from 0 to 1 and the item
    // is named, not chosen.
    if (KeyCode == kEnter && menuitem == 0) KeyCode = kRight;
    cycleme(KeyCode, Shift, kMainItems, 0);
    // Escape only moves to the exit item and names it; leaving still takes an Enter.
    if (KeyCode == kEscape) menuitem = kMainItems;
    if (KeyCode == kEnter) {
        chooseMainItem();
        return 0;
    }
    static const char* const kItems[] = {"New game", "About the game", "Load game",
                                         "Exit the game"};
    if (menuitem >= 1 && menuitem <= kMainItems) z_.sayit(kItems[menuitem - 1]);
    return 0;
}

void TemplateProcedures::chooseMainItem() {
    switch (menuitem) {
        case 1:
            menustate = 2;
            menuitem = 0;
            z_.sayit("Set up your game.");
            break;
        case 2:
            menustate = 3;
            menuitem = 1;
            menus(-1, 0);
            break;
        case 3: {
            // The question is said before the box opens, because inputBox returns only with the
            // answer.
            z_.speech.sayQuestion(kLoadPrompt);
            const std::string name = z_.services().dialogs.inputBox(kLoadPrompt, "Load game");
            // Lives to the end of this case, so the outcome, loadgame's texts included, is said
            // while the window counts as taking the focus back.
            const platform::FocusReturn back = z_.speech.focusReturns();
            if (name.empty()) {
                z_.sayit("Canceled.");
            } else {
                loadgame(name);
            }
            break;
        }
        case 4:
            z_.sayit("Good bye.");
            z_.hold(1);
            z_.services().scheduler.endProgram();
        default:
            break;
    }
}

std::string TemplateProcedures::gameFile(const std::string& name) const {
    return z_.programFile(name);
}

void TemplateProcedures::readGame(const std::string& path) {
    platform::TextFileReader in(path, kGameFileCap);
    in.field();
    z_.speech.state().progress3 = in.field();
    in.field();
}

void TemplateProcedures::loadgame(const std::string& tempm) {
    const std::string path = gameFile(tempm);
    if (!isPlainName(tempm) || !platform::fileExists(path)) {
        z_.sayit("File not found.");
        return;
    }
    try {
        // fixfile logs its own failures and does not throw, so after a failed repair the file is
        // still read as it stands.
        if (hasBareLineFeed(platform::readWholeFile(path, kGameFileCap))) fixfile(path);
        readGame(path);
    } catch (const std::exception& e) {
        z_.log.add(std::string("error in loadgame: ") + e.what());
        z_.sayit("Error loading game.");
        return;
    }
    z_.sayit("Game loaded.");
    menustate = 5;
    menuitem = 0;
}

void TemplateProcedures::savegame(const std::string& tempm) {
    try {
        // Thrown into the catch below, so a bad name is logged and announced like a failed write.
        if (!isPlainName(tempm)) throw platform::FileError("not a plain file name: " + tempm);
        platform::TextFileWriter(gameFile(tempm)).commit();
    } catch (const std::exception& e) {
        z_.log.add(std::string("error in savegame: ") + e.what());
        z_.sayit("Error saving game.");
        return;
    }
    // This name saves without text or sound; its failures are still spoken above.
    if (tempm == "lastsave") return;
    z_.sayit("Game saved.");
    z_.makesound(z_.programFile("sounds/game/saved.wav"));
}

std::string TemplateProcedures::saycoords(int z) {
    if (z < 1 || z > 26) return {};
    return std::string(1, static_cast<char>('A' + z - 1));
}

void TemplateProcedures::sound2D(double x1, double y1, double x2, double y2, double& volume,
                                 double& pan, double& spread) {
    spread /= 2;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    volume = -9999;
    pan = 0;
    const double distance = std::hypot(x2 - x1, y2 - y1);
    // A distance of exactly 16 is already out of hearing and keeps the -9999 and centred pan set
    // above.
    if (!(distance < kHearingRange)) return;
    // The bearing folded to -180..180; the sideways part of the distance
    // gives the pan, the distance itself the fall-off.
    double bearing = std::fmod(gettheda(x1, y1, x2, y2), 360.0);
    if (bearing < 0) bearing += 360;
    if (bearing > 180) bearing -= 360;
    // The factor 3.14 / 180 undoes the 180 / 3.14 in gettheda, so both must use the same pi. For
    // two equal points the bearing of -1 does no harm, as the distance of 0 makes the pan 0.
    const double sideways = distance * quickcos(bearing * kTemplatePi / 180);
    pan = std::clamp(kPanPerStep * sideways, -kFarthestPan, kFarthestPan);
    // A source 4 units to the right gets about -50 * 22.6 = -1131, and a pan near 1500 * 4 = 6000.
    // From about 7.7 units on the volume stays at -5000.
    volume = std::clamp(-50 * std::pow(distance, 2.25), kQuietest, 0.0);
}

double TemplateProcedures::gettheda(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y1 - y2;
    if (dx == 0 && dy == 0) return -1;
    // Level points are settled here, since the division below needs a dy other than 0.
    if (dy == 0) return dx > 0 ? 0 : 180;
    double a = std::atan(dx / dy);
    // atan covers only half a turn, so points below get the other half added: straight down gives
    // 0 + 3.14, which is 180 - 90 = 90 degrees.
    if (dy < 0) a += kTemplatePi;
    return (180 / kTemplatePi) * a - 90;
}

void TemplateProcedures::orphankeydown(int KeyCode, int /*Shift*/) {
    // hideframe_ must hold a callable, as calling an empty std::function throws.
    if (KeyCode == kEscape) hideframe_();
}

}  // namespace thezorvel
