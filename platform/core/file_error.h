// The one error every file routine throws: a file that cannot be read or
// written. Its text names the file and says why.
#pragma once

#include <stdexcept>

namespace platform {

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace platform
