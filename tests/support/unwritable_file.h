// A file that cannot be saved, in each way a player's folder can refuse one:
// a full disk (a file size limit, which stops root too), a folder standing in
// the file's place, and a folder without write rights (which root writes to
// all the same, so that way is left out when running as root).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"

namespace test_support {

enum class Unwritable { DiskFull, Folder, ReadOnlyFolder };

// The ways this process can make, each with the cause a save reports.
struct UnwritableWay {
    Unwritable way;
    const char* cause;
};
inline std::vector<UnwritableWay> unwritableWays() {
    std::vector<UnwritableWay> ways = {{Unwritable::DiskFull, "File too large"},
                                       {Unwritable::Folder, "Is a directory"}};
    if (::geteuid() != 0) ways.push_back({Unwritable::ReadOnlyFolder, "Permission denied"});
    return ways;
}

// A parameterised test's name for a way, so test names stay the same from
// build to build (the default prints the struct's bytes, a pointer among them).
inline std::string nameOf(Unwritable way) {
    switch (way) {
        case Unwritable::DiskFull:
            return "DiskFull";
        case Unwritable::Folder:
            return "Folder";
        case Unwritable::ReadOnlyFolder:
            return "ReadOnlyFolder";
    }
    return "Unknown";
}

// While it lives, a save to `path` fails in the given way; afterwards the
// folder can be written and removed again (a folder put in the file's place
// stays, as a file a test wrote there would).
class UnwritableFile {
  public:
    UnwritableFile(const std::string& path, Unwritable way) : way_(way) {
        namespace fs = std::filesystem;
        folder_ = fs::path(path).parent_path().string();
        if (way == Unwritable::Folder) {
            fs::remove_all(path);
            fs::create_directories(fs::path(path) / "entry");
        }
        if (way == Unwritable::ReadOnlyFolder) ::chmod(folder_.c_str(), 0555);
        // One byte: nothing a save writes gets through.
        if (way == Unwritable::DiskFull) limit_ = std::make_unique<FileSizeLimit>(1);
    }
    ~UnwritableFile() {
        if (way_ == Unwritable::ReadOnlyFolder) ::chmod(folder_.c_str(), 0755);
    }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

  private:
    Unwritable way_;
    std::string folder_;
    std::unique_ptr<FileSizeLimit> limit_;
};

}  // namespace test_support
