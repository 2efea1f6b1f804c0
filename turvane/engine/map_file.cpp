/*
 * Turns the text of a map file into a MapData, or into a message saying why it was refused, and
 * copies an accepted map into the live MapState. readMapFile loads the bytes and hands them to
 * readMapText, which has readMapValues pull out the numbers and checkMap judge them. None of these
 * touches the running game; loadmap is the separate step that does. Errors travel as text beside
 * an empty map, and the file's path is put in front last.
 */
#include "turvane/engine/map_file.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bounded_read.h"
#include "platform/core/byte_order_mark.h"
#include "turvane/engine/path_walk.h"

namespace turvane {

namespace {

// A map of the largest size holds 888 values of a few digits (under 8 KB):
// sixteen times that, rounded up.
constexpr std::uint64_t kMapFileCap = 128 * 1024;

// A run of these counts as one gap, so 3,,5 reads as 3 and 5, and a trailing 0x1a is not taken for
// a value.
bool isSeparator(char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0x1a;
}

// Reads whole numbers one after another, each field only when it is asked
// for, so a file of endless values costs no more than the map they make;
// the first problem stops reading.
class WholeNumbers {
  public:
    explicit WholeNumbers(std::string_view text) : text_(text) {}

    // After the first problem it returns 0 for good and keeps that message, so callers may read
    // many values and test error() once.
    int next() {
        if (!error_.empty()) return 0;
        const std::optional<std::string_view> field = nextField();
        if (!field) {
            error_ = "the file ends after " + std::to_string(read_) + " values";
            return 0;
        }
        ++read_;
        const double value = platform::isNumeric(*field) ? platform::val(*field) : NAN;
        // NaN fails every comparison, so the negated form also refuses text that is no number. The
        // bound keeps the cast to int in range. 2.5 fails the second test, while -3 passes and is
        // left to later checks.
        if (!(std::abs(value) < 1e6) || value != std::floor(value)) {
            error_ = "value " + std::to_string(read_) + " is not a whole number";
            return 0;
        }
        return static_cast<int>(value);
    }
    const std::string& error() const { return error_; }

  private:
    std::optional<std::string_view> nextField() {
        while (pos_ < text_.size() && isSeparator(text_[pos_])) ++pos_;
        if (pos_ == text_.size()) return std::nullopt;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !isSeparator(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t read_ = 0;
    std::string error_;
};

std::string sizeProblem(const MapData& m) {
    return "the size " + std::to_string(m.width) + " by " + std::to_string(m.height) +
           " is outside 3 to 21";
}

std::string checkMap(const MapData& m) {
    if (m.width < kMinMapSize || m.height < kMinMapSize) return sizeProblem(m);
    auto inside = [&](int x, int y) { return x >= 1 && x <= m.width && y >= 1 && y <= m.height; };
    if (!inside(m.startx, m.starty)) return "the path start lies off the map";
    if (!inside(m.endx, m.endy)) return "the base lies off the map";
    for (int x = 1; x <= m.width; ++x) {
        for (int y = 1; y <= m.height; ++y) {
            const std::string cell = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
            if (!tiles::isValid(m.tiles(x, y))) return "tile " + cell + " has an unknown code";
            const int dir = m.dirs(x, y);
            if (!dirs::isValid(dir)) return "tile " + cell + " has an unknown direction";
            // Tested on all tiles, and before the path is followed below: on a map 5 wide, east at
            // x = 5 would lead to 6 and is refused.
            if (dir != dirs::kNone && !inside(x + dirs::dx(dir), y + dirs::dy(dir)))
                return "the direction of tile " + cell + " leads off the map";
        }
    }
    if (!pathReachesBase(m.dirs, m.startx, m.starty, m.endx, m.endy, m.width, m.height))
        return "the path from its start never reaches the base";
    return "";
}

}  // namespace

MapRead readMapValues(std::string_view text) {
    // A map made in an editor that marks its files as UTF-8 is the same map.
    WholeNumbers numbers(platform::withoutByteOrderMark(text));
    MapData m;
    m.width = numbers.next();
    m.height = numbers.next();
    if (!numbers.error().empty()) return {std::nullopt, numbers.error()};
    // This must come before the loops, because the grids end at index 21. The lower limit of 3 is
    // left to checkMap.
    if (m.width < 1 || m.width > kMaxMapSize || m.height < 1 || m.height > kMaxMapSize)
        return {std::nullopt, sizeProblem(m)};
    m.startx = numbers.next();
    m.starty = numbers.next();
    m.endx = numbers.next();
    m.endy = numbers.next();
    // The file runs down one column after another, so x is the outer loop. A 3 by 3 map takes 2 +
    // 4 + 18 = 24 values; anything after them is not read.
    for (int x = 1; x <= m.width; ++x) {
        for (int y = 1; y <= m.height; ++y) {
            m.tiles(x, y) = numbers.next();
            m.dirs(x, y) = numbers.next();
        }
    }
    if (!numbers.error().empty()) return {std::nullopt, numbers.error()};
    return {std::move(m), ""};
}

MapRead readMapText(std::string_view text) {
    MapRead read = readMapValues(text);
    if (!read.map) return read;
    std::string problem = checkMap(*read.map);
    if (!problem.empty()) return {std::nullopt, std::move(problem)};
    return read;
}

MapRead readMapFile(const std::string& path) {
    const platform::FileRead file = platform::readBoundedFile(path, kMapFileCap);
    if (file.status == platform::FileRead::Status::TooLarge)
        return {std::nullopt, path + ": the file is too large to be a map"};
    if (!file.read()) return {std::nullopt, path + " cannot be read"};
    MapRead read = readMapText(file.bytes);
    if (!read.map) read.error = path + ": " + read.error;
    return read;
}

void loadmap(MapState& map, const MapData& data) {
    map.mapwidth = data.width;
    map.mapheight = data.height;
    map.pathstartx = data.startx;
    map.pathstarty = data.starty;
    map.pathendx = data.endx;
    map.pathendy = data.endy;
    // Starting at 1 leaves cell (0,0), the mark of a game present, untouched. Cells beyond a
    // smaller new map keep their old values, so readers must go by mapwidth and mapheight.
    for (int x = 1; x <= data.width; ++x) {
        for (int y = 1; y <= data.height; ++y) {
            map.tilemap(x, y) = data.tiles(x, y);
            map.pathdir(x, y) = data.dirs(x, y);
        }
    }
    map.nomaploaded = 0;
}

// The number goes into the name as given, without a range test; folder "maps" and 3 give
// "maps/map3.txt".
std::string mapFileName(int mapnumber, const std::string& folder) {
    const std::string name = "map" + std::to_string(mapnumber) + ".txt";
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace turvane
