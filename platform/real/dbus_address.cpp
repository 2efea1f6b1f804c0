#include "platform/real/dbus_address.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdlib>

namespace platform {

// Only sockets: a transport that spawns a process (unixexec:, autolaunch:)
// would start things for the asking, and one that reads a file
// (nonce-tcp:) could block on a FIFO.
bool plainSocketAddress(const char* address) {
    gchar** entries = g_strsplit(address, ";", -1);
    bool plain = entries[0] != nullptr;
    for (gchar** entry = entries; *entry; ++entry) {
        if (**entry == '\0') continue;
        plain = plain && (g_str_has_prefix(*entry, "unix:") || g_str_has_prefix(*entry, "tcp:"));
    }
    g_strfreev(entries);
    return plain && g_dbus_is_supported_address(address, nullptr);
}

std::string sessionBusAddress() {
    const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (given && *given) return given;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return "";
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return "";
    return "unix:path=" + socket;
}

std::string givenAccessibilityBusAddress() {
    const char* given = std::getenv("AT_SPI_BUS_ADDRESS");
    return given ? given : "";
}

}  // namespace platform
