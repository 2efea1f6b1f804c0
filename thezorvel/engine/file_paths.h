// How TheZorvel finds the files its entries and sounds name: the file test,
// the search under the program folder, and the entry name made from a path.
#pragma once

#include <optional>
#include <string>

namespace thezorvel {

// 1 when `tempm` names an existing regular file (a link to one counts), else
// 0. The path is taken literally: no wildcards, and a folder never counts.
int pathfix(const std::string& tempm);

// The file `path` names: the path as written, else the program folder
// followed by it, else the folder, "/" and it. Nothing when none exists
// (an empty path never names a file).
std::optional<std::string> findFile(const std::string& folder, const std::string& path);

// A file of the program's own, e.g. programFile(folder, "sounds/menu/blank.mp3").
std::string programFile(const std::string& folder, const std::string& name);

// One double quote removed from the start when there is one, then one from the end.
std::string stripQuotes(std::string path);

// The entry name a program's path suggests: the part after its last "\" or
// "/", without a dotted extension of one to four characters (so "run" and
// "Tools" keep their whole names).
std::string nameFromPath(const std::string& path);

// A text that would split a line of the settings files.
bool hasLineBreak(const std::string& text);

}  // namespace thezorvel
