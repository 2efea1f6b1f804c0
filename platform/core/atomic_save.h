// Saving a file whole without ever harming what is already there: the new
// text goes to a hidden temporary of a unique name beside the target, reaches
// the disk, and only then is renamed over the target. A failure at any step
// removes the temporary and leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/file_error.h"

namespace platform {

// Who may read a file the save creates. A file being replaced keeps its own
// permission bits (and its group where we may set it); an owner-only file
// never gains bits for the group or others.
enum class FileAccess {
    Usual,      // a new file: rw for everyone, less the umask
    OwnerOnly,  // a new file: 0600; one being replaced keeps at most its owner rw bits
};

// Replaces (or creates) `path` with `content`. Throws FileError.
void saveFileAtomically(const std::string& path, std::string_view content,
                        FileAccess access = FileAccess::Usual);

// Creates `path` with `content` the same way, but never over anything already
// there: a file, a folder or a link, even one that leads nowhere. The name is
// taken only once the whole text is on the disk, so it never shows a part of
// it. The file gets the permission bits `mode` less the umask. Returns false
// when the name was taken (also by someone else meanwhile); throws FileError
// for any other failure.
bool saveNewFileAtomically(const std::string& path, std::string_view content, unsigned mode);

}  // namespace platform
