// File names as transcripts show them: relative to the program folder with
// '/', so a transcript reads the same whichever folder the run used.
#pragma once

#include <optional>
#include <string>

namespace platform {

// `path` relative to `folder` ("." for the folder itself) when it lies
// inside it, else nothing. A relative `path` is taken from the current folder.
std::optional<std::string> pathInside(const std::string& folder, const std::string& path);

// pathInside, or `path` as it was given when it lies elsewhere.
std::string displayPath(const std::string& folder, const std::string& path);

}  // namespace platform
