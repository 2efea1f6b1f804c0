/*
 * Reads and writes the small text files that hold progress, settings, the version and the training
 * paths. Progress and settings are read leniently: a missing or unreadable file leaves the
 * defaults, and values are brought into range afterwards. The training paths are read strictly,
 * and the first problem throws WaypointsError with the path and the reason. Writers put out their
 * values in the order the readers expect and finish with commit.
 */
#include "ombrisa/engine/files.h"

#include <algorithm>
#include <optional>

#include "platform/core/bounded_read.h"
#include "platform/core/byte_order_mark.h"
#include "platform/core/numbers.h"
#include "platform/core/textfile.h"

namespace ombrisa {

namespace {

// Three numbers a line each; any hand-edited form of them fits the small cap.
constexpr std::uint64_t kNumbersFileCap = platform::kSmallFileCap;
// Ten paths of up to 200 points of two coordinates, each under 12 bytes
// with its separator: under 50 KB, of which sixteen times, rounded up.
constexpr std::uint64_t kWaypointsFileCap = 1024 * 1024;

// The file's values, or nothing when it is missing or cannot be read (then
// the defaults stand, and `unreadable` says why the file could not be read).
std::optional<platform::TextFileReader> openIfPresent(const std::string& path,
                                                      std::string* unreadable) {
    // A missing file returns without touching unreadable, so callers can tell it from one that
    // exists but failed to read.
    platform::FileRead file = platform::readBoundedFile(path, kNumbersFileCap);
    if (file.status == platform::FileRead::Status::Missing) return std::nullopt;
    if (!file.read()) {
        if (unreadable) *unreadable = file.reason;
        return std::nullopt;
    }
    // A byte order mark left in place would become part of the first value.
    return platform::TextFileReader::fromText(
        std::string(platform::withoutByteOrderMark(file.bytes)));
}

// Reads the next value into `value` unless the file has ended; stored values
// are whole numbers.
void readWhole(platform::TextFileReader& in, int& value) {
    // Leaving value alone at the end of the file is what lets a short file keep the caller's
    // defaults for the rest.
    if (in.eof()) return;
    const double v = in.number();
    // Clamped before the cast, since converting a double outside the range of int is undefined.
    // Halves round to even, so 2.5 is stored as 2.
    value = static_cast<int>(std::clamp<double>(platform::roundEven(v), -1e9, 1e9));
}

int heldToBestRange(int level) {
    return std::clamp(level, kFirstBestLevel, kLastBestLevel);
}

}  // namespace

BestLevels readProgress(const std::string& path, std::string* unreadable) {
    BestLevels best;
    if (auto in = openIfPresent(path, unreadable)) {
        readWhole(*in, best.besteasy);
        readWhole(*in, best.bestmedium);
        readWhole(*in, best.besthard);
    }
    // Held to range even when no file was read; a stored 0 becomes 1 and a stored 15 becomes 11.
    best.besteasy = heldToBestRange(best.besteasy);
    best.bestmedium = heldToBestRange(best.bestmedium);
    best.besthard = heldToBestRange(best.besthard);
    return best;
}

// The order easy, medium, hard must match readProgress, because the file carries no names.
void writeProgress(const std::string& path, const BestLevels& best) {
    platform::TextFileWriter out(path);
    out.number(best.besteasy);
    out.number(best.bestmedium);
    out.number(best.besthard);
    out.commit();
}

int readThreshold(const std::string& path, std::string* unreadable) {
    int threshold = kDefaultThreshold;
    if (auto in = openIfPresent(path, unreadable)) readWhole(*in, threshold);
    // Unlike the best levels, an outlying threshold is not moved to the nearest limit: 200 gives
    // 10, not 190.
    if (threshold < kMinThreshold || threshold > kMaxThreshold) threshold = kDefaultThreshold;
    return threshold;
}

void writeSettings(const std::string& path, int threshold) {
    platform::TextFileWriter out(path);
    out.number(threshold);
    // readThreshold takes only the first value, so these two zeros are not read back by it.
    out.number(0);
    out.number(0);
    out.commit();
}

void writeVersion(const std::string& path, const std::string& version) {
    platform::TextFileWriter out(path);
    out.line(version);
    out.commit();
}

namespace {

// Reads the file strictly in sequence: for each path a name, a point count, then that many X and Y
// pairs. A wrong count would shift every later field, so each failure stops the whole read.
class WaypointsReader {
  public:
    explicit WaypointsReader(const std::string& path) : path_(path), in_(open(path)) {}

    TrainingPaths read() {
        TrainingPaths paths;
        // Paths and points are stored from index 1, not 0.
        for (int i = 1; i <= kSpellCount; ++i) readPath(paths, i);
        return paths;
    }

  private:
    platform::TextFileReader open(const std::string& path) {
        platform::FileRead file = platform::readBoundedFile(path, kWaypointsFileCap);
        // fail never returns, so the lines after these checks run only with the file's bytes in
        // hand.
        if (file.status == platform::FileRead::Status::Missing) fail("the file is missing");
        if (!file.read()) fail("the file cannot be read (" + file.reason + ")");
        platform::dropByteOrderMark(file.bytes);
        return platform::TextFileReader::fromText(std::move(file.bytes));
    }

    [[noreturn]] void fail(const std::string& why) const {
        throw WaypointsError("Unable to read the training paths in " + path_ + ": " + why + ".");
    }

    // The next field, or the failure `whenEnded` describes.
    std::string nextField(const std::string& whenEnded) {
        if (in_.eof()) fail(whenEnded);
        return in_.field();
    }

    double nextNumber(const std::string& what, const std::string& whenEnded) {
        const std::string text = nextField(whenEnded);
        // The text is tested before conversion so that the message can quote exactly what the file
        // holds.
        if (!platform::isNumeric(text)) fail(what + " is \"" + text + "\", not a number");
        return platform::val(text);
    }

    void readPath(TrainingPaths& paths, int i) {
        const std::string path = "path " + std::to_string(i);
        // A file that ends after three paths fails here with i at 4 and reports that it holds 3 of
        // the ten paths.
        paths.mapname[i] =
            nextField(i == 1 ? std::string("the file is empty")
                             : "it holds " + std::to_string(i - 1) + " of the ten paths");
        const double count =
            nextNumber("the point count of " + path, path + " ends before its point count");
        // Checked while still a double: 12.5, 0 and 201 are all refused, so the cast is exact and
        // j stays within kMaxPoints.
        if (count != platform::Int(count) || count < 1 || count > TrainingPaths::kMaxPoints)
            fail(path + " gives " + platform::numberText(count) + " points; a path has 1 to 200");
        paths.mapcount[i] = static_cast<int>(count);
        for (int j = 1; j <= paths.mapcount[i]; ++j) {
            const std::string point = "point " + std::to_string(j) + " of " + path;
            // Cuts "point 7 of path 3" back to "point 7", giving "path 3 ends before point 7"
            // without naming the path twice.
            const std::string ended = path + " ends before " + point.substr(0, point.find(" of"));
            paths.mapx[i][j] = nextNumber("X of " + point, ended);
            paths.mapy[i][j] = nextNumber("Y of " + point, ended);
        }
    }

    // Must stay declared before in_: open runs while in_ is being initialised, and fail uses path_
    // for its message.
    std::string path_;
    platform::TextFileReader in_;
};

}  // namespace

// Opening happens in the constructor, so WaypointsError can come from there as well as from read.
TrainingPaths readWaypoints(const std::string& path) {
    return WaypointsReader(path).read();
}

}  // namespace ombrisa
