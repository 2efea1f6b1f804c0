// A save (saveFileAtomically, saveNewFileAtomically) writes ".<name>.XXXXXX"
// beside its target and renames it to the target; a crash in between leaves
// that temporary behind for ever. A program clears its own at start.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A temporary changed more recently than this may still be being written (by
// a copy of the program refused at start, which writes its log before it
// knows, or by one that runs beside it because the single-instance lock could
// not be made); no save takes this long.
inline constexpr std::chrono::seconds kLeftoverTemporaryAge{60};

// Files a program saves as NAME, NAME2, NAME3, ... up to NAME<last>, the
// first free of them each time: the copies it keeps of a file before it
// writes over it.
struct NumberedNames {
    std::string name;
    int last = 1;
};

// Removes from `folder` the temporaries of the files named in `names` and
// `numbered` (plain file names the program itself saves there): regular files
// of the current user named a dot, one of the names, a dot and six letters or
// digits of mixed kinds, last changed at least kLeftoverTemporaryAge ago.
// Anything else with such a name (a folder, a link, another user's file)
// stays, as do the saved files themselves, and a link is never followed. Call
// it only once no other copy of the program can be saving, after the
// single-instance check has passed. Failures are no harm to anyone and are
// passed over. Returns how many were removed.
int removeLeftoverTemporaries(const std::string& folder, const std::vector<std::string>& names,
                              const std::vector<NumberedNames>& numbered = {});

// Whether `entry` is the name of such a temporary of the file named `name`.
bool isTemporaryNameOf(std::string_view entry, std::string_view name);

// Whether removeLeftoverTemporaries(folder, names, numbered) would take a
// plain file of the current user named `entry` once it is old enough: a file
// the player names must never be one of these, or it goes at a later start.
bool isLeftoverTemporaryName(std::string_view entry, const std::vector<std::string>& names,
                             const std::vector<NumberedNames>& numbered = {});

}  // namespace platform
