/*
 * Turns a State into a plain sequence of text lines and back. Lines carry no labels, so a value is
 * known only by its position: readSave and writeSave must visit the same fields in the same order,
 * and a change to one needs its twin in the other. Reading stores each value as soon as it passes
 * its range check, so an exception partway leaves the earlier values already replaced.
 */
#include "velloq/engine/savefile.h"

#include <climits>

#include "velloq/engine/game.h"
#include "velloq/engine/mapfile.h"

namespace velloq {

namespace {

// Loading drops these lines and saving fills them with -1. With a different count, the message
// count would be read from the wrong line.
constexpr int kReservedLines = 100;
// Far more messages than any tick produces; a count beyond it is damage.
constexpr int kMostMessages = 100000;

// An empty line counts as blank too, since the search finds nothing in it.
bool blank(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

// The version matters only when the mission line is blank: "0.5b" with a blank line gives 1, while
// "0.5b" with "2" gives 2. A blank line under another version has no number to parse and throws.
int saveMission(const std::string& version, const std::string& missionLine) {
    if (version == kOldVersion && blank(missionLine)) return 1;
    long long mission = 0;
    if (!parseWholeNumber(missionLine, mission) || mission < 1 || mission > 2)
        throw FileFormatError("line 2: not a mission of this game");
    return static_cast<int>(mission);
}

// The switch links and the cursor are not touched here, so they keep what `into` held before the
// call.
void readSave(LineReader& in, State& into) {
    into.savedversion = in.text();
    // The version is read in a statement of its own first, because two reads within one call's
    // arguments would have no fixed order.
    into.flow.mission = saveMission(into.savedversion, in.text());
    into.clock.tick = in.number(0, kLastTick, "tick");
    into.clock.maxtick = in.number(0, kLastTick, "farthest tick");
    SelfTimelines& sv = into.selves;
    sv.selfcount = in.number(0, kLastSelf, "self count");
    // The full tables are stored whatever the self count: 1000 ticks by 51 selves by 5 values, or
    // 255,000 lines.
    for (int t = 0; t <= kLastTick; ++t) {
        for (int s = 0; s <= kLastSelf; ++s) {
            sv.selfact[t][s] = in.number(kAbsent, kLastAction, "action");
            sv.selfx[t][s] = in.number(0, kMapLimit, "self column");
            sv.selfy[t][s] = in.number(0, kMapLimit, "self row");
            sv.selfcarry[t][s] = in.number(INT_MIN, INT_MAX, "carried value");
            sv.selfstamp[t][s] = in.number(INT_MIN, INT_MAX, "life stamp");
        }
    }
    NpcTimelines& n = into.npcs;
    n.npccount = in.number(0, kLastNpc, "character count");
    for (int i = 1; i <= kLastNpc; ++i) readCharacter(in, n, i);

    // The file holds both tick counters twice, and this second pair is the one that stays.
    into.clock.tick = in.number(0, kLastTick, "tick");
    into.clock.maxtick = in.number(0, kLastTick, "farthest tick");
    into.clock.lifetick = in.number(0, kMostLifeTicks, "life ticks");
    into.map.mapw = in.number(1, kMapLimit, "map width");
    into.map.maph = in.number(1, kMapLimit, "map height");
    readGrid(in, into.map);
    for (int i = 1; i <= kLastEvent; ++i) {
        into.events.evflag[i] = in.number(INT_MIN, INT_MAX, "event value");
        into.events.evtext[i] = in.text();
    }
    for (int i = 0; i < kReservedLines; ++i) in.text();
    const int count = in.number(0, kMostMessages, "message count");
    // Clearing also sets the selected row back to -1, so it cannot point into the old list.
    into.list1.clear();
    for (int i = 0; i < count; ++i) into.list1.rows.push_back(in.text());
}

void writeSave(const State& from, platform::TextFileWriter& out) {
    out.line(kVersion);
    writeNumber(out, from.flow.mission);
    writeNumber(out, from.clock.tick);
    writeNumber(out, from.clock.maxtick);
    const SelfTimelines& sv = from.selves;
    writeNumber(out, sv.selfcount);
    for (int t = 0; t <= kLastTick; ++t) {
        for (int s = 0; s <= kLastSelf; ++s) {
            writeTableNumber(out, sv.selfact[t][s]);
            writeTableNumber(out, sv.selfx[t][s]);
            writeTableNumber(out, sv.selfy[t][s]);
            writeTableNumber(out, sv.selfcarry[t][s]);
            writeTableNumber(out, sv.selfstamp[t][s]);
        }
    }
    writeNumber(out, from.npcs.npccount);
    for (int i = 1; i <= kLastNpc; ++i) writeCharacter(from.npcs, i, out);
    writeNumber(out, from.clock.tick);
    writeNumber(out, from.clock.maxtick);
    writeNumber(out, from.clock.lifetick);
    writeNumber(out, from.map.mapw);
    writeNumber(out, from.map.maph);
    writeGrid(from.map, out);
    for (int i = 1; i <= kLastEvent; ++i) {
        writeTableNumber(out, from.events.evflag[i]);
        out.line(from.events.evtext[i]);
    }
    for (int i = 0; i < kReservedLines; ++i) writeNumber(out, -1);
    writeNumber(out, static_cast<int>(from.list1.rows.size()));
    for (const std::string& row : from.list1.rows) out.line(row);
}

}  // namespace velloq
