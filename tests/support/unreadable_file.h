// Files that are there but cannot be read, in each way a player's folder can
// hold one: a folder in the file's place, a pipe (which a reader must not
// wait on), a link to a device that never ends, a file far larger than any
// reader takes (sparse, so it costs no disk), and a file without read rights
// (which root reads all the same, so that way is left out when running as
// root).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

enum class Unreadable { Folder, Pipe, Device, TooLarge, NoRights };

// The ways this process can make, each with the reason a reader gives.
struct UnreadableWay {
    Unreadable way;
    const char* reason;
};
inline std::vector<UnreadableWay> unreadableWays() {
    std::vector<UnreadableWay> ways = {{Unreadable::Folder, "it is a folder"},
                                       {Unreadable::Pipe, "it is not a plain file"},
                                       {Unreadable::Device, "it is not a plain file"},
                                       {Unreadable::TooLarge, "the file is too large"}};
    if (::geteuid() != 0) ways.push_back({Unreadable::NoRights, "permission denied"});
    return ways;
}

// A parameterised test's name for a way, so test names stay the same from
// build to build (the default prints the struct's bytes, a pointer among them).
inline std::string nameOf(Unreadable way) {
    switch (way) {
        case Unreadable::Folder:
            return "Folder";
        case Unreadable::Pipe:
            return "Pipe";
        case Unreadable::Device:
            return "Device";
        case Unreadable::TooLarge:
            return "TooLarge";
        case Unreadable::NoRights:
            return "NoRights";
    }
    return "Unknown";
}

// Puts such a file at `path`; `content` is what a reader would find in it.
inline void makeUnreadable(const std::string& path, Unreadable way, const std::string& content) {
    namespace fs = std::filesystem;
    fs::remove_all(path);
    if (way == Unreadable::Folder) {
        fs::create_directories(fs::path(path) / "entry");
        return;
    }
    if (way == Unreadable::Pipe) {
        ::mkfifo(path.c_str(), 0600);
        return;
    }
    if (way == Unreadable::Device) {
        fs::create_symlink("/dev/zero", path);
        return;
    }
    std::ofstream(path, std::ios::binary) << content;
    if (way == Unreadable::TooLarge) fs::resize_file(path, std::uintmax_t{1} << 30);
    if (way == Unreadable::NoRights) ::chmod(path.c_str(), 0);
}

// Tells a file apart from one saved over it or rewritten in place.
struct FileIdentity {
    ino_t inode = 0;
    off_t size = 0;
    mode_t mode = 0;
    bool operator==(const FileIdentity&) const = default;
};
inline FileIdentity identityOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return {st.st_ino, st.st_size, st.st_mode};
}

}  // namespace test_support
