// Typed save names name a file in the program folder, so they may name
// nothing else: no other folder, no special entry, none of the program's own
// files.
#include <algorithm>
#include <cctype>

#include "platform/core/leftover_temporaries.h"
#include "velloq/engine/own_files.h"
#include "velloq/engine/savefile.h"

namespace velloq {

namespace {

constexpr size_t kLongestName = 100;

std::string lowered(std::string_view name) {
    std::string s(name);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// map1, map2, the editor's map3 and any other map<N>.
bool isMapFileName(const std::string& lower) {
    return lower.size() > 3 && lower.compare(0, 3, "map") == 0 &&
           std::all_of(lower.begin() + 3, lower.end(),
                       [](unsigned char c) { return std::isdigit(c); });
}

bool isSelfSavedFile(const std::string& lower) {
    return std::find(kSelfSavedFiles.begin(), kSelfSavedFiles.end(), lower) !=
           kSelfSavedFiles.end();
}

// A game saved under a temporary's name would be taken for a crash's leftover
// and removed at a later start; start-up's own test decides which names those
// are, so the two cannot disagree.
bool isOwnFile(std::string_view name) {
    const std::string lower = lowered(name);
    return isMapFileName(lower) || isSelfSavedFile(lower) || lower == "velloq" ||
           platform::isLeftoverTemporaryName(name, kSelfSavedFiles);
}

}  // namespace

std::optional<std::string> saveNameRefusal(std::string_view name) {
    const bool special = name.empty() || name == "." || name == ".." ||
                         std::any_of(name.begin(), name.end(), [](unsigned char c) {
                             return c == '/' || c == '\\' || c < 0x20 || c == 0x7f;
                         });
    if (special)
        return "That name cannot be used.  Leave out slashes and other special characters.";
    if (name.size() > kLongestName) return "That name is too long.  Use a shorter name.";
    if (isOwnFile(name))
        return "That name belongs to one of Velloq's own files.  Choose another name.";
    return std::nullopt;
}

}  // namespace velloq
