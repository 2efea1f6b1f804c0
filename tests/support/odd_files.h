// What a player's folder can hold under a file's name besides a plain file:
// a pipe (with or without a program at its other end), a folder, a device, a
// symbolic link to a plain file, one that leads nowhere, and a hard link (a
// plain file in every way but one: another name leads to it too). Each is
// made at a given path, and whatever it needs kept open lives as long as it
// does.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

enum class OddFile { Pipe, PipeWithReader, Folder, Device, LinkToFile, DanglingLink, HardLink };

inline const char* nameOf(OddFile odd) {
    switch (odd) {
        case OddFile::Pipe:
            return "a pipe";
        case OddFile::PipeWithReader:
            return "a pipe that is being read";
        case OddFile::Folder:
            return "a folder";
        case OddFile::Device:
            return "a device";
        case OddFile::LinkToFile:
            return "a link to a file";
        case OddFile::DanglingLink:
            return "a link to nothing";
        case OddFile::HardLink:
            return "a second name of a file";
    }
    return "";
}

inline std::vector<OddFile> allOddFiles() {
    return {OddFile::Pipe,       OddFile::PipeWithReader, OddFile::Folder,  OddFile::Device,
            OddFile::LinkToFile, OddFile::DanglingLink,   OddFile::HardLink};
}

// The device every system has that never ends when read.
inline constexpr const char* kEndlessDevice = "/dev/zero";

class OddFileAt {
  public:
    // `linked` is the plain file a link leads to, or a hard link's other name
    // (made beside `path`, with `linkedContent`); a link to nothing leads to a
    // name beside `path`.
    OddFileAt(const std::string& path, OddFile odd, const std::string& linkedContent = "kept")
        : path_(path), linked_(path + ".linked") {
        namespace fs = std::filesystem;
        fs::remove_all(path);
        switch (odd) {
            case OddFile::Pipe:
                ::mkfifo(path.c_str(), 0600);
                break;
            case OddFile::PipeWithReader:
                ::mkfifo(path.c_str(), 0600);
                // Both ends in one descriptor: opening it never waits.
                held_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                break;
            case OddFile::Folder:
                fs::create_directory(path);
                break;
            case OddFile::Device:
                fs::create_symlink(kEndlessDevice, path);
                break;
            case OddFile::LinkToFile:
                std::ofstream(linked_, std::ios::binary) << linkedContent;
                fs::create_symlink(linked_, path);
                break;
            case OddFile::DanglingLink:
                fs::create_symlink(linked_, path);
                break;
            case OddFile::HardLink:
                std::ofstream(linked_, std::ios::binary) << linkedContent;
                fs::create_hard_link(linked_, path);
                break;
        }
    }
    ~OddFileAt() {
        if (held_ >= 0) ::close(held_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::remove(linked_, ec);
    }
    OddFileAt(const OddFileAt&) = delete;
    OddFileAt& operator=(const OddFileAt&) = delete;

    // The file a link leads to, as it is now ("" when there is none).
    std::string linkedContent() const {
        std::ifstream in(linked_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool linkedExists() const { return std::filesystem::exists(linked_); }

  private:
    std::string path_;
    std::string linked_;
    int held_ = -1;
};

}  // namespace test_support
