// The files Velloq saves in its program folder by itself, beside the maps and
// the games the player saves there under names of his own.
#pragma once

#include <string>
#include <vector>

namespace velloq {

// Each is saved through a hidden temporary that start-up clears away when a
// crash left it behind, so a typed name may take neither the file's name nor
// its temporaries'.
inline const std::vector<std::string> kSelfSavedFiles = {"debuglog.txt", "myversion.txt",
                                                         "progress.ini"};

}  // namespace velloq
