#include "velloq/engine/roomfill.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "velloq/engine/game.h"

namespace velloq {

namespace {

const char* featureWords(int tile) {
    switch (tile) {
        case kOpenDoor:
            return "Open door at ";
        case kClosedDoor:
            return "Closed door at ";
        case kComputer:
            return "Computer at ";
        case kSwitch:
            return "Door switch at ";
        default:
            return nullptr;
    }
}

// A tile's place in the scan order, columns outer: (x - 1) * kRowStride +
// (y - 1), with a power of two between columns so that x and y come back by
// shifting.
constexpr int kRowStride = 128;
static_assert(kRowStride > kMapLimit);

// The tiles still to spread, by their place in the scan order. A tile spreads
// once: after that its neighbours are marked or can never be.
class ScanSet {
  public:
    void set(int i) { words_[i / 64] |= uint64_t{1} << (i % 64); }
    bool empty() const {
        for (uint64_t w : words_)
            if (w) return false;
        return true;
    }
    // Takes the first tile at or after `from`, or returns -1.
    int takeFrom(int from) {
        for (int w = from / 64; w < kWords; ++w) {
            uint64_t bits = words_[w];
            if (w == from / 64) bits &= ~uint64_t{0} << (from % 64);
            if (!bits) continue;
            const int i = w * 64 + std::countr_zero(bits);
            words_[w] &= ~(uint64_t{1} << (i % 64));
            return i;
        }
        return -1;
    }
    void swap(ScanSet& other) { words_.swap(other.words_); }

  private:
    static constexpr int kWords = kMapLimit * kRowStride / 64;
    std::array<uint64_t, kWords> words_{};
};

}  // namespace

RoomExtent fillRoom(MapGrid& m, int cx, int cy, const std::string& room) {
    for (int x = 1; x <= m.mapw; ++x)
        for (int y = 1; y <= m.maph; ++y) m.floodmark[x][y] = 0;
    m.floodmark[cx][cy] = 1;

    // What each tile the fill can reach would become, worked out once:
    // bit 0 a tile of the room, bit 1 a feature.
    const int lastX = std::min(m.mapw + 1, kMapLimit);
    const int lastY = std::min(m.maph + 1, kMapLimit);
    std::array<std::array<uint8_t, kMapLimit + 1>, kMapLimit + 1> kind{};
    for (int x = 0; x <= lastX; ++x) {
        for (int y = 0; y <= lastY; ++y) {
            kind[x][y] = static_cast<uint8_t>((m.roomname[x][y] == room ? 1 : 0) |
                                              (featureWords(m.tiles[x][y]) ? 2 : 0));
        }
    }

    RoomExtent extent;
    auto scanIndex = [](int x, int y) { return (x - 1) * kRowStride + (y - 1); };
    auto inScan = [&](int x, int y) { return x >= 1 && y >= 1 && x <= m.mapw && y <= m.maph; };
    ScanSet thisPass;
    ScanSet nextPass;
    if (inScan(cx, cy)) thisPass.set(scanIndex(cx, cy));

    while (!thisPass.empty()) {
        for (int i = thisPass.takeFrom(0); i >= 0; i = thisPass.takeFrom(i + 1)) {
            const int x = i / kRowStride + 1;
            const int y = i % kRowStride + 1;
            const int around[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& [nx, ny] : around) {
                // Beyond the tables lies nothing.
                if (nx > kMapLimit || ny > kMapLimit) continue;
                int& mark = m.floodmark[nx][ny];
                if (mark != 0 || kind[nx][ny] == 0) continue;
                if (kind[nx][ny] & 1) {
                    mark = 1;
                    ++extent.size;
                }
                if (kind[nx][ny] & 2) {
                    mark = 2;
                    extent.features += featureWords(m.tiles[nx][ny]) + returncoords(nx, ny) + ".  ";
                } else if (inScan(nx, ny)) {
                    const int n = scanIndex(nx, ny);
                    (n > i ? thisPass : nextPass).set(n);
                }
            }
        }
        thisPass.swap(nextPass);
    }
    return extent;
}

}  // namespace velloq
