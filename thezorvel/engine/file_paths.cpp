/*
 * Tests and builds file paths as plain text. findFile tries its candidates in order through
 * pathfix, so the path as written wins over one under the program folder, and nameFromPath only
 * cuts the string without looking at the disk.
 */
#include "thezorvel/engine/file_paths.h"

#include "platform/core/textfile.h"

namespace thezorvel {

int pathfix(const std::string& tempm) {
    return !tempm.empty() && platform::fileExists(tempm) ? 1 : 0;
}

std::optional<std::string> findFile(const std::string& folder, const std::string& path) {
    if (path.empty()) return std::nullopt;
    for (const std::string& candidate : {path, folder + path, folder + "/" + path}) {
        if (pathfix(candidate)) return candidate;
    }
    return std::nullopt;
}

std::string programFile(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

std::string stripQuotes(std::string path) {
    if (!path.empty() && path.front() == '"') path.erase(0, 1);
    // Tested for empty again, because a lone quote was already removed by the line above.
    if (!path.empty() && path.back() == '"') path.pop_back();
    return path;
}

std::string nameFromPath(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    const std::size_t dot = name.rfind('.');
    // A leading dot names a hidden file rather than starting an extension.
    if (dot != std::string::npos && dot > 0) {
        // "run.exe" has 3 characters after the dot and becomes "run"; "data.config" has 6 and
        // stays whole, as does a name ending in a dot.
        const std::size_t extension = name.size() - dot - 1;
        if (extension >= 1 && extension <= 4) name.erase(dot);
    }
    return name;
}

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace thezorvel
