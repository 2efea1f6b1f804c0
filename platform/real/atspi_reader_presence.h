// Whether a screen reader runs, as the desktop's accessibility buses tell
// it. Two things must hold at once:
//   - the desktop's switch is on: ScreenReaderEnabled (interface
//     org.a11y.Status of /org/a11y/bus, service org.a11y.Bus on the session
//     bus), which a desktop sets as it starts its screen reader;
//   - an assistive client is really there to read: one that the AT-SPI
//     registry (org.a11y.atspi.Registry on the accessibility bus) lists as
//     listening for focus or caret moves.
// The switch alone is not enough: it stays on when the reader crashed, has
// not started yet, or was never started by the desktop, and every text left
// to the reader would then be heard by nobody. Any such client counts; no
// particular screen reader is looked for.
//
// Everything D-Bus happens on a worker thread with a main context of its
// own, all of it asynchronous: the switch is read once the service is there
// and followed through its signals and the service's coming and going; the
// accessibility bus is joined once the switch is on, and the registry's
// listeners are followed through its signals and its coming and going. At
// most one read of each is in flight; signals heard meanwhile ask for just
// one more once it answers. The program's thread only reads the last
// answer. Nothing is ever started for the asking: not the accessibility bus,
// not its registry, not a bus launcher.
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
    // Stops following at once, a connection still being made included; every
    // connection it made is closed.
    ~AtspiReaderPresence() override;
    AtspiReaderPresence(const AtspiReaderPresence&) = delete;
    AtspiReaderPresence& operator=(const AtspiReaderPresence&) = delete;

    bool running() const override;
    void whenSettled(std::function<void()> handler) override;

    // The worker's side (the .cpp's own).
    struct Watch;

  private:
    std::unique_ptr<Watch> watch_;
    std::thread worker_;
};

}  // namespace platform
