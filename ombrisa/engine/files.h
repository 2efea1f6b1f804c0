// Ombrisa's data files: settings.ini (stroke threshold), progress.ini (best
// level per difficulty), waypoints.txt (the ten training paths) and
// myversion.txt. All are read free-format and written whole with CR LF.
#pragma once

#include <stdexcept>
#include <string>

#include "ombrisa/engine/training.h"

namespace ombrisa {

constexpr int kDefaultThreshold = 10;
constexpr int kMinThreshold = 10;
constexpr int kMaxThreshold = 190;
constexpr int kFirstBestLevel = 1;
constexpr int kLastBestLevel = 11;

struct BestLevels {
    int besteasy = kFirstBestLevel;
    int bestmedium = kFirstBestLevel;
    int besthard = kFirstBestLevel;
};

// A missing or empty file gives 1 for each; a short one keeps 1 for the
// levels it lacks; values are held to 1 to 11. A file that is there but
// cannot be read (or is far too large) gives the defaults too, and its
// reason in `unreadable`.
BestLevels readProgress(const std::string& path, std::string* unreadable = nullptr);
// Throws platform::FileError when the file cannot be written.
void writeProgress(const std::string& path, const BestLevels& best);

// The stroke threshold: 10 when the file is missing or empty, or when its
// value lies outside 10 to 190. `unreadable` as for readProgress.
int readThreshold(const std::string& path, std::string* unreadable = nullptr);
void writeSettings(const std::string& path, int threshold);  // throws platform::FileError

void writeVersion(const std::string& path, const std::string& version);  // throws

// A waypoints file that is missing, short or holds a value that is not a
// point; the message names the file and what is wrong with it.
struct WaypointsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// All ten paths, each of 1 to 200 numeric points. Throws WaypointsError.
TrainingPaths readWaypoints(const std::string& path);

}  // namespace ombrisa
