#include "turvane/engine/saved_games.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/core/bounded_read.h"
#include "platform/core/byte_order_mark.h"
#include "platform/core/textfile.h"
#include "turvane/engine/game_over.h"
#include "turvane/engine/new_game.h"
#include "turvane/engine/path_walk.h"

namespace turvane {

namespace {

// ---- Check values ------------------------------------------------------------
//
// Every weight is at least 2, so changing any covered value by one unit moves
// its check by more than the tolerated 1.

constexpr std::array<double, 3> kCheck1 = {3, 5, 7};     // tilemap, pathstartx, pathendx
constexpr std::array<double, 3> kCheck2 = {11, 13, 17};  // tilemap, pathstarty, pathendy
// gamefinished, level, difficulty, money, lives, score
constexpr std::array<double, 6> kCheck3 = {19, 23, 29, 31, 37, 41};
constexpr std::array<double, 6> kCheck4 = {43, 47, 53, 59, 61, 67};
// towertype, towerx, towery, towercooldown, damagelevel, towerdamage,
// rangelevel, towerrange, roflevel, towerrof
constexpr std::array<double, 10> kCheck5 = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29};
constexpr std::array<double, 10> kCheck6 = {31, 37, 41, 43, 47, 53, 59, 61, 67, 71};
// all ten monster values in record order
constexpr std::array<double, 10> kCheck7 = {73, 79, 83, 89, 97, 101, 103, 107, 109, 113};
constexpr std::array<double, 10> kCheck8 = {127, 131, 137, 139, 149, 151, 157, 163, 167, 173};
constexpr std::array<double, 4> kCheck9 = {3, 5, 7, 11};  // gameid, check 1, 4, 8
constexpr std::array<double, 3> kCheck10 = {13, 2, 3};    // gameid, check 2, 6

template <size_t N>
double weighted(const std::array<double, N>& weights, const std::array<double, N>& values) {
    double sum = 0;
    for (size_t i = 0; i < N; ++i) sum += weights[i] * values[i];
    return sum;
}

std::array<double, 6> scoreValues(const RunningGame& g) {
    return {
        double(g.gamefinished), double(g.level), double(g.difficulty), g.money, g.lives, g.score};
}

std::array<double, 10> towerValues(const Tower& t) {
    return {double(t.towertype),   double(t.towerx), double(t.towery),     t.towercooldown,
            double(t.damagelevel), t.towerdamage,    double(t.rangelevel), t.towerrange,
            double(t.roflevel),    t.towerrof};
}

std::array<double, 10> monsterValues(const Monster& m) {
    return {double(m.monsterkind), double(m.monsterx), double(m.monstery), double(m.monsterdir),
            m.monsterprogress,     m.monsterhp,        m.monstermaxhp,     m.monsterspeed,
            m.monsterbasespeed,    m.monsterdistance};
}

// ---- Writing -----------------------------------------------------------------

// Beyond this the print statement's 15 digits no longer hold a whole number.
constexpr double kWholeDigitsEnd = 1e15;

// Appends the print statement's form of a number and a line end, as
// platform::printedNumber gives it (" 250 ", "-3 "), without its cost: a full
// game is some 7500 values. A number from 1e15 on that 15 digits would change
// (the gold of a long game) gets the digits that read back as itself.
void appendPrinted(std::string& out, double v) {
    char text[64];
    char* end = text;
    if (v == 0) {
        *end++ = '0';
    } else if (v == std::trunc(v) && std::abs(v) < kWholeDigitsEnd) {
        end = std::to_chars(text, text + sizeof text, static_cast<long long>(v)).ptr;
    } else {
        end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15).ptr;
        if (std::abs(v) >= kWholeDigitsEnd) {
            double back = 0;
            std::from_chars(text, end, back);
            if (back != v)
                end = std::to_chars(text, text + sizeof text, v, std::chars_format::general).ptr;
        }
    }
    if (!(v < 0)) out += ' ';
    out.append(text, end);
    out += " \r\n";
}

// ---- Reading -----------------------------------------------------------------

// Beyond anything the rules make: gold and score stop at kMostAmount, and the
// largest check, the ninth, weighs them some 900 times.
constexpr double kLargest = kMostAmount;
constexpr double kLargestCheck = 1e6 * kMostAmount;
// A stored check may differ by 1; the margin absorbs the last printed digit.
constexpr double kCheckTolerance = 1 + 1e-6;
// Each printed value is within 5e-15 of itself, and so is each printed check:
// a tenfold margin over what the sums of them can stray by.
constexpr double kCheckRelativeTolerance = 1e-13;

// One value per line; blanks around it ignored, an empty line reads 0.
class SlotLines {
  public:
    // A slot saved again by an editor that marks its files as UTF-8 reads
    // as it was written.
    explicit SlotLines(std::string_view text)
        : reader_(platform::TextFileReader::fromText(
              std::string(platform::withoutByteOrderMark(text)))) {}

    bool atEnd() const { return reader_.eof(); }
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }

    double number(const char* what, double largest = kLargest) {
        if (failed()) return 0;
        ++line_;
        if (reader_.eof()) return fail(std::string("the file ends before ") + what);
        const std::string text = reader_.lineText();
        if (text.find_first_not_of(" \t") == std::string::npos) return 0;
        if (!platform::isNumeric(text)) return fail(std::string(what) + " is not a number");
        const double value = platform::val(text);
        if (!(std::abs(value) <= largest)) return fail(std::string(what) + " is out of range");
        return value;
    }

    // A whole number from `low` to `high`.
    int whole(const char* what, int low, int high) {
        const double value = number(what);
        if (failed()) return 0;
        if (value != std::floor(value) || value < low || value > high)
            return static_cast<int>(fail(std::string(what) + " is out of range"));
        return static_cast<int>(value);
    }

    // Refuses the value just read.
    double fail(std::string message) {
        if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + message;
        return 0;
    }

  private:
    platform::TextFileReader reader_;
    int line_ = 0;
    std::string error_;
};

constexpr int kGridLast = kGridCells - 1;

bool pointsIntoGrid(int x, int y, int dir) {
    return Grid<int>::contains(x + dirs::dx(dir), y + dirs::dy(dir));
}

void readMap(SlotLines& in, MapState& map) {
    map.mapwidth = in.whole("mapwidth", kMinMapSize, kMaxMapSize);
    map.mapheight = in.whole("mapheight", kMinMapSize, kMaxMapSize);
    for (int x = 0; x <= map.mapwidth && !in.failed(); ++x) {
        for (int y = 0; y <= map.mapheight && !in.failed(); ++y) {
            // Row and column 0 lie outside the map; (0,0) is the game marker.
            const bool outside = x == 0 || y == 0;
            map.tilemap(x, y) = in.whole("a tile code", outside ? -1 : 0, tiles::kEdge);
            const int dir = in.whole("a path direction", dirs::kNone, dirs::kEast);
            if (!in.failed() && !pointsIntoGrid(x, y, dir))
                in.fail("a path direction leads off the grid");
            map.pathdir(x, y) = dir;
        }
    }
    map.pathstartx = in.whole("pathstartx", 1, map.mapwidth);
    map.pathstarty = in.whole("pathstarty", 1, map.mapheight);
    map.pathendx = in.whole("pathendx", 1, map.mapwidth);
    map.pathendy = in.whole("pathendy", 1, map.mapheight);
    if (!in.failed() && !pathReachesBase(map.pathdir, map.pathstartx, map.pathstarty, map.pathendx,
                                         map.pathendy, map.mapwidth, map.mapheight))
        in.fail("the path from its start never reaches the base");
}

void readGame(SlotLines& in, GameState& s) {
    RunningGame& g = s.game;
    g.waveclock = in.number("waveclock");
    if (g.waveclock < 0) in.fail("waveclock is below 0");
    g.gamefinished = in.whole("gamefinished", 0, 1);
    g.level = in.whole("level", 0, kMostLevel);
    g.difficulty = in.whole("difficulty", 1, difficulties::kCount);
    g.money = in.number("money");
    g.lives = in.number("lives");
    g.score = in.number("score");
    s.menu.menustate = in.whole("menustate", menus::kPlaying, menus::kTopTen);
    g.leaddistance = in.number("leaddistance");
    g.leadx = in.whole("leadx", 0, kGridLast);
    g.leady = in.whole("leady", 0, kGridLast);
}

void readTowers(SlotLines& in, GameState& s) {
    s.game.towercount = in.whole("towercount", 0, kMaxTowers);
    for (int i = 1; i <= s.game.towercount && !in.failed(); ++i) {
        Tower& t = s.towers[i];
        t.towertype = in.whole("towertype", towers::kFree, towers::kTypes);
        t.towerx = in.whole("towerx", 0, kGridLast);
        t.towery = in.whole("towery", 0, kGridLast);
        t.towercooldown = in.number("towercooldown");
        t.towertarget = in.whole("towertarget", 0, kMaxMonsters);
        t.damagelevel = in.whole("damagelevel", 0, 5);
        t.rangelevel = in.whole("rangelevel", 0, 5);
        t.roflevel = in.whole("roflevel", 0, 5);
        t.towerdamage = in.number("towerdamage");
        t.towerrange = in.number("towerrange");
        t.towerrof = in.number("towerrof");
    }
}

void readMonsters(SlotLines& in, GameState& s) {
    s.game.monstercount = in.whole("monstercount", 0, kMaxMonsters);
    for (int i = 1; i <= s.game.monstercount && !in.failed(); ++i) {
        Monster& m = s.monsters[i];
        m.monsterkind = in.whole("monsterkind", 0, monsters::kKinds);
        m.monsterx = in.whole("monsterx", 0, kGridLast);
        m.monstery = in.whole("monstery", 0, kGridLast);
        m.monsterdir = in.whole("monsterdir", dirs::kNone, dirs::kEast);
        m.monsterprogress = in.number("monsterprogress");
        m.monsterhp = in.number("monsterhp");
        m.monstermaxhp = in.number("monstermaxhp");
        m.monsterspeed = in.number("monsterspeed");
        m.monsterbasespeed = in.number("monsterbasespeed");
        m.monsterdistance = in.number("monsterdistance");
    }
}

// Records 13 to 16, each optional from its start on.
void readTail(SlotLines& in, SlotRead& read) {
    GameState& s = read.state;
    read.layout = SlotLayout::kChecks;
    s.map.mapnumber = 1;
    s.game.gamemode = modes::kTraditional;
    if (in.atEnd()) return;
    s.map.mapnumber = in.whole("mapnumber", 1, kMapCount);
    read.layout = SlotLayout::kMapNumber;
    if (in.atEnd()) return;
    s.game.gamemode = in.whole("gamemode", 1, modes::kCount);
    read.layout = SlotLayout::kGameMode;
    if (in.atEnd()) return;
    in.number("the version");
    for (int i = 1; i <= s.game.towercount; ++i) {
        s.towers[i].towershots = in.whole("towershots", 0, kMostHits);
        s.towers[i].towerkills = in.whole("towerkills", 0, kMostHits);
    }
    read.layout = SlotLayout::kCurrent;
}

SlotRead damaged(SlotRead read, const SlotLines& in) {
    read.status = SlotRead::Status::kDamaged;
    read.error = in.error();
    return read;
}

// The check values, with every value first passed through `term`: the values
// themselves give the checks, their sizes give how far the checks of a file
// may stray through the rounding of its printed values.
template <typename Term>
SaveChecks checksOf(const GameState& s, Term term) {
    auto sum = [&term](const auto& weights, auto values) {
        for (double& v : values) v = term(v);
        return weighted(weights, values);
    };
    SaveChecks c{};
    const MapState& map = s.map;
    for (int x = 0; x <= map.mapwidth && x < kGridCells; ++x) {
        for (int y = 0; y <= map.mapheight && y < kGridCells; ++y) {
            c[1] += kCheck1[0] * term(map.tilemap(x, y));
            c[2] += kCheck2[0] * term(map.tilemap(x, y));
        }
    }
    c[1] += kCheck1[1] * map.pathstartx + kCheck1[2] * map.pathendx;
    c[2] += kCheck2[1] * map.pathstarty + kCheck2[2] * map.pathendy;
    c[3] = sum(kCheck3, scoreValues(s.game));
    c[4] = sum(kCheck4, scoreValues(s.game));
    for (int i = 1; i <= s.game.towercount && i <= kMaxTowers; ++i) {
        c[5] += sum(kCheck5, towerValues(s.towers[i]));
        c[6] += sum(kCheck6, towerValues(s.towers[i]));
    }
    for (int i = 1; i <= s.game.monstercount && i <= kMaxMonsters; ++i) {
        c[7] += sum(kCheck7, monsterValues(s.monsters[i]));
        c[8] += sum(kCheck8, monsterValues(s.monsters[i]));
    }
    const double id = term(s.game.gameid);
    c[9] = weighted(kCheck9, {id, c[1], c[4], c[8]});
    c[10] = weighted(kCheck10, {id, c[2], c[6]});
    return c;
}

// How far a stored check may lie from the one computed from the file's
// values: 1, plus a share of the check's size, since a printed value keeps 15
// significant digits and a game rich enough loses its units there.
double checkTolerance(const SaveChecks& sizes, int i) {
    return kCheckTolerance + kCheckRelativeTolerance * sizes[i];
}

}  // namespace

SaveChecks computeChecks(const GameState& s) {
    return checksOf(s, [](double v) { return v; });
}

std::string slotFileName(int slot, const std::string& folder) {
    const std::string name = "slot" + std::to_string(slot);
    return folder.empty() ? name : folder + "/" + name;
}

std::string slotText(const GameState& s, SaveChecks& checks) {
    std::string out;
    out.reserve(16 * 1024);
    auto put = [&out](double v) { appendPrinted(out, v); };
    const MapState& map = s.map;
    put(map.mapwidth);
    put(map.mapheight);
    for (int x = 0; x <= map.mapwidth && x < kGridCells; ++x) {
        for (int y = 0; y <= map.mapheight && y < kGridCells; ++y) {
            put(map.tilemap(x, y));
            put(map.pathdir(x, y));
        }
    }
    for (int v : {map.pathstartx, map.pathstarty, map.pathendx, map.pathendy}) put(v);
    const RunningGame& g = s.game;
    for (double v : {g.waveclock, double(g.gamefinished), double(g.level), double(g.difficulty),
                     g.money, g.lives, g.score, double(s.menu.menustate)})
        put(v);
    for (double v : {g.leaddistance, double(g.leadx), double(g.leady)}) put(v);
    put(g.towercount);
    for (int i = 1; i <= g.towercount && i <= kMaxTowers; ++i) {
        const Tower& t = s.towers[i];
        for (double v : {double(t.towertype), double(t.towerx), double(t.towery), t.towercooldown,
                         double(t.towertarget), double(t.damagelevel), double(t.rangelevel),
                         double(t.roflevel), t.towerdamage, t.towerrange, t.towerrof})
            put(v);
    }
    put(g.monstercount);
    for (int i = 1; i <= g.monstercount && i <= kMaxMonsters; ++i) {
        for (double v : monsterValues(s.monsters[i])) put(v);
    }
    put(g.gameid);
    checks = computeChecks(s);
    for (int i = 1; i <= 10; ++i) put(checks[i]);
    put(map.mapnumber);
    put(g.gamemode);
    put(kVersion);
    for (int i = 1; i <= g.towercount && i <= kMaxTowers; ++i) {
        put(s.towers[i].towershots);
        put(s.towers[i].towerkills);
    }
    return out;
}

std::optional<std::string> savegame(GameState& state, int temp, const std::string& folder) {
    if (temp < 1 || temp > kSaveSlots) return "there is no slot " + std::to_string(temp);
    const std::string text = slotText(state, state.savechecks);
    try {
        platform::TextFileWriter writer(slotFileName(temp, folder));
        // The text already ends every value with CR LF; write it as one piece.
        writer.line(std::string_view(text).substr(0, text.size() - 2));
        writer.commit();
    } catch (const platform::FileError& error) {
        return error.what();
    }
    return std::nullopt;
}

SlotRead readSlotText(std::string_view text, const GameState& current) {
    SlotRead read;
    read.state = current;
    SlotLines in(text);
    GameState& s = read.state;
    readMap(in, s.map);
    readGame(in, s);
    readTowers(in, s);
    readMonsters(in, s);
    if (in.failed()) return damaged(std::move(read), in);
    read.checks = computeChecks(s);
    if (in.atEnd()) {
        read.layout = SlotLayout::kNoChecks;
        s.game.gameid = -1;
        // The map number and game mode stay as they were; loaded before any
        // game was set up, they take a shorter file's defaults, so that the
        // game saves in a form that loads again.
        if (s.map.mapnumber < 1 || s.map.mapnumber > kMapCount) s.map.mapnumber = 1;
        if (s.game.gamemode < 1 || s.game.gamemode > modes::kCount)
            s.game.gamemode = modes::kTraditional;
        read.status = SlotRead::Status::kRead;
        return read;
    }
    s.game.gameid = in.whole("gameid", -1, 999999);
    read.checks = computeChecks(s);
    SaveChecks stored{};
    for (int i = 1; i <= 10; ++i) stored[i] = in.number("a check value", kLargestCheck);
    if (in.failed()) return damaged(std::move(read), in);
    const SaveChecks sizes = checksOf(s, [](double v) { return std::abs(v); });
    for (int i = 1; i <= 10; ++i) {
        if (!(std::abs(stored[i] - read.checks[i]) <= checkTolerance(sizes, i))) {
            read.status = SlotRead::Status::kChecksDiffer;
            return read;
        }
    }
    readTail(in, read);
    if (in.failed()) return damaged(std::move(read), in);
    read.status = SlotRead::Status::kRead;
    return read;
}

namespace {

// A full game (100 towers, 500 monsters, the largest map) writes about 7,000
// values of up to 25 bytes, some 175 KB: sixteen times that, rounded up.
constexpr std::uint64_t kSlotFileCap = 4 * 1024 * 1024;

}  // namespace

LoadResult loadgame(GameState& state, int temp, LoadServices& services, const std::string& folder) {
    auto tickOn = [&services](bool on) {
        if (services.gameTick) services.gameTick->setEnabled(on);
    };
    tickOn(false);
    const std::string path = slotFileName(temp, folder);
    platform::FileRead file;
    if (temp >= 1 && temp <= kSaveSlots) file = platform::readBoundedFile(path, kSlotFileCap);
    if (file.status == platform::FileRead::Status::Missing) {
        services.phrases.say("lifelost.wav", 5);
        tickOn(true);
        return {LoadResult::Status::kMissing, ""};
    }
    if (!file.read()) {
        tickOn(true);
        return {LoadResult::Status::kDamaged, path + ": " + file.reason};
    }
    SlotRead read = readSlotText(file.bytes, state);
    if (read.status == SlotRead::Status::kDamaged) {
        tickOn(true);
        return {LoadResult::Status::kDamaged, read.error};
    }
    if (read.status == SlotRead::Status::kChecksDiffer) {
        services.phrases.clear();
        services.phrases.say("cheat.wav", 18);
        services.phrases.letHeadStart();
        services.wait.hold(4.5);
        services.scheduler.endProgram();
    }
    state = std::move(read.state);
    state.savechecks = read.checks;
    tickOn(true);
    if (state.game.gameid == -1) {
        services.phrases.clear();
        services.phrases.say("noteligible.wav", 18);
        services.phrases.letHeadStart();
        services.wait.hold(3.5);
    }
    placeVirtualMouse(state);
    // A game saved after its victory or defeat stays over, frozen as it
    // ended: loading it again must not pay, score or report its end twice.
    state.game.gamefinished = gameHasEnded(state) ? 1 : 0;
    state.game.frozen = state.game.gamefinished;
    parkPointer(state, services.pointer);
    return {LoadResult::Status::kLoaded, ""};
}

}  // namespace turvane
