// Where the platform's D-Bus clients connect: only to plain sockets, never
// to an address that starts or reads anything for the asking.
#pragma once

#include <string>

namespace platform {

// The user's session bus as D-Bus clients find it: DBUS_SESSION_BUS_ADDRESS,
// else the bus socket in XDG_RUNTIME_DIR when there is one; "" for none.
// (Never a bus launched for the asking.)
std::string sessionBusAddress();

// The accessibility bus the process was given, as the toolkit's own bridge
// takes it: AT_SPI_BUS_ADDRESS when set and not empty; "" when the session
// bus's accessibility service is to be asked.
std::string givenAccessibilityBusAddress();

// Whether `address` names only unix: and tcp: sockets that GDBus can reach.
bool plainSocketAddress(const char* address);

}  // namespace platform
