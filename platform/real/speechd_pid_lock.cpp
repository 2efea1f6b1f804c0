#include "platform/real/speechd_pid_lock.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace platform {

bool speechdPidFileLocked() {
    const std::string path =
        std::string(g_get_user_runtime_dir()) + "/speech-dispatcher/pid/speech-dispatcher.pid";
    // Whatever lies there, opening it must not wait: a FIFO would hold the
    // worker in open() for ever, and a device could be a terminal. Only the
    // daemon's own regular file holds its lock; a link is not that file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat file {};
    bool held = false;
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode)) {
        // The bytes the daemon locks; asking needs no write access, and this
        // process holds no lock there that closing the file could let go.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 1;
        lock.l_len = 3;
        held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    }
    ::close(fd);
    return held;
}

}  // namespace platform
