#include "platform/real/speechd_pid_lock.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <string>

namespace platform {

bool speechdPidFileLocked() {
    const std::string path =
        std::string(g_get_user_runtime_dir()) + "/speech-dispatcher/pid/speech-dispatcher.pid";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The bytes the daemon locks; asking needs no write access, and this
    // process holds no lock there that closing the file could let go.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 1;
    lock.l_len = 3;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace platform
