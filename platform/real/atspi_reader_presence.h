// Whether a screen reader runs, as the accessibility bus tells it: a screen
// reader sets ScreenReaderEnabled (interface org.a11y.Status of
// /org/a11y/bus, service org.a11y.Bus on the session bus) while it runs.
//
// Everything D-Bus happens on a worker thread with a main context of its
// own: the property is read once the service is there, and followed through
// its PropertiesChanged signal and the service's coming and going. The
// program's thread only reads the last answer. No session bus, or no
// accessibility bus service on it, is "none runs"; the service is never
// started for the asking.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/api/reader_presence.h"

namespace platform {

class AtspiReaderPresence final : public ReaderPresence {
  public:
    // Follows the session bus at `busAddress` (a D-Bus address); "" for none.
    explicit AtspiReaderPresence(const std::string& busAddress);
    // Stops following at once, a connection still being made included.
    ~AtspiReaderPresence() override;
    AtspiReaderPresence(const AtspiReaderPresence&) = delete;
    AtspiReaderPresence& operator=(const AtspiReaderPresence&) = delete;

    bool running() const override;

    // The worker's side (the .cpp's own).
    struct Watch;

  private:
    std::unique_ptr<Watch> watch_;
    std::thread worker_;
};

// The user's session bus as D-Bus clients find it: DBUS_SESSION_BUS_ADDRESS,
// else the bus socket in XDG_RUNTIME_DIR when there is one; "" for none.
// (Never a bus launched for the asking.)
std::string sessionBusAddress();

}  // namespace platform
