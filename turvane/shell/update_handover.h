// The last steps of start-up: the executable of the program's earlier name is
// removed, a newer updater delivered beside the old one takes its place, and
// the online version file is compared with this version; when they differ,
// the updater is started and the program ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "turvane/shell/shell.h"

namespace turvane {

inline constexpr const char* kVersionFilePath = "/raviviroru/version.txt";
// The version check gives up on a silent server after this long.
inline constexpr int kVersionCheckTimeoutMs = 5000;

void removeEarlierExecutable(Shell& shell);
void swapInNewerUpdater(Shell& shell);
// Fetches the version file and hands over to the updater when the versions
// differ. A fetch that fails, a reply that is no version, a server's error
// page, an empty web host or a missing updater leave the program going on in
// the main menu.
void checkVersionOnline(Shell& shell);

// The version in a version file's reply: its first line as it stands (blanks
// kept), carriage returns and a UTF-8 byte-order mark dropped. Nothing when
// the line, blanks aside, is not digits and points, so that an empty reply,
// a login page or a file of another kind never counts as a newer version.
std::optional<std::string> versionText(std::string_view reply);

}  // namespace turvane
