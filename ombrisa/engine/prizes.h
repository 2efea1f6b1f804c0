// The prize table: sounds scheduled to play after a delay in ticks. Entries
// 1 to 50 (0 unused); an empty name marks a free entry, and `prizecount` is
// the high-water mark above which entries are never looked at.
#pragma once

#include <array>
#include <string>

namespace ombrisa {

struct PrizeTable {
    static constexpr int kEntries = 50;
    std::array<std::string, kEntries + 1> prizename;
    std::array<int, kEntries + 1> prizevol{};
    std::array<int, kEntries + 1> prizepan{};
    std::array<double, kEntries + 1> prizedelay{};
    int prizecount = 0;
};

// Takes the lowest free entry; a full table gives entry 50 to the newcomer.
// Returns the entry used.
int newprize(PrizeTable& prizes, const std::string& file, int volume, int pan, double delay);

// Drops every scheduled prize; the entries are overwritten as they are reused.
void killprizes(PrizeTable& prizes);

// One tick: counts every waiting prize down and plays those due through
// play(file, volume, pan), then trims the count by at most one from the top.
template <typename Play>
void serveprizes(PrizeTable& prizes, Play&& play) {
    const int count = prizes.prizecount;
    for (int i = 1; i <= count; ++i) {
        if (prizes.prizename[i].empty()) continue;
        prizes.prizedelay[i] -= 1;
        if (prizes.prizedelay[i] <= 0) {
            play(prizes.prizename[i], prizes.prizevol[i], prizes.prizepan[i]);
            prizes.prizename[i].clear();
        }
    }
    if (prizes.prizecount > 0 && prizes.prizename[prizes.prizecount].empty())
        prizes.prizecount -= 1;
}

}  // namespace ombrisa
