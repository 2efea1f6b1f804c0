// A fuzz input as a file, for readers that take a path: one file for the
// process, rewritten for every input and removed when the process ends.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class FuzzInputFile {
  public:
    // `name` is the file's name inside a private folder, so readers that
    // look at the name (or at files beside it) see what they would in play.
    explicit FuzzInputFile(const std::string& name) {
        const char* tmp = std::getenv("TMPDIR");
        folder_ = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
                  ("fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / name).string();
    }
    ~FuzzInputFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    // Writes the input and returns the file's path. Whatever else a reader
    // left in the folder (copies of damaged files) goes first.
    const std::string& write(const std::uint8_t* data, std::size_t size) {
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            std::filesystem::remove_all(entry.path());
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path_;
    }
    const std::string& path() const { return path_; }

  private:
    std::filesystem::path folder_;
    std::string path_;
};

}  // namespace testsupport
