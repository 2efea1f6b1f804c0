/*
 * Names a path relative to a folder by making both absolute and canonical, then comparing them by
 * their components. The path itself need not exist.
 */
#include "platform/sim/display_path.h"

#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

std::optional<std::string> pathInside(const std::string& folder, const std::string& path) {
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    const fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return std::nullopt;
    const fs::path relative = full.lexically_relative(base);
    if (relative.empty()) return std::nullopt;
    const std::string text = relative.generic_string();
    // Only a whole ".." component leads outside the folder; a file named "..notes" lies inside and
    // is kept.
    if (text == ".." || text.starts_with("../")) return std::nullopt;
    return text;
}

std::string displayPath(const std::string& folder, const std::string& path) {
    return pathInside(folder, path).value_or(path);
}

}  // namespace platform
