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
// A reader just started is not speaking yet: one that appears while the
// program runs counts only once it has been listed for a grace time. One
// listed in the first answer was there before the program, and counts at
// once. A reader that goes counts as gone at once: the bus names of the
// listening clients are followed too, so their end is heard before the
// registry tells it.
//
// The accessibility bus is the one AT_SPI_BUS_ADDRESS names when it is set
// (as the toolkit's own bridge takes it), else the one the service gives.
//
// Everything D-Bus happens on a worker thread with a main context of its
// own, all of it asynchronous. The registry is read again only on news that
// can change the verdict: a focus listener registered or deregistered, or a
// followed reader leaving. (The registry announces every client that leaves
// the bus, each read's own connection among them.) At most one read of the
// switch and one of the registry are out or due; signals heard meanwhile ask
// for just one more, and the registry's reads keep kPresenceReadFloor between
// them, so no flood and no loop of news can make them more. A read that
// brings no answer tells nothing: the verdict stands, and it is asked again
// after a pause. The registry's list, as long as any client makes it, is
// read as it comes over a short-lived connection of the watch's own
// (registry_listeners_read.h). The program's thread only reads the last
// answer. Nothing is ever started for the asking: not the accessibility bus,
// not its registry, not a bus launcher.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/api/reader_presence.h"

namespace platform {

// How long a focus listener that appears while the program runs must be
// listed before it counts: a screen reader registers its listeners 0.5-2 s
// after its start and first speaks 3-4.5 s after that (the more so on a
// loaded desktop).
constexpr std::chrono::milliseconds kReaderGrace{6000};
// A read that takes longer than this counts as unanswered: it tells nothing,
// and is asked again after kPresenceRetryPause.
constexpr std::chrono::milliseconds kPresenceCallBound{5000};
constexpr std::chrono::milliseconds kPresenceRetryPause{1000};
// The least time between two reads of the registry, whatever the news.
constexpr std::chrono::milliseconds kPresenceReadFloor{250};

class AtspiReaderPresence : public ReaderPresence {
  public:
    // Follows the session bus at `sessionBus` (a D-Bus address; "" for
    // none) and the accessibility bus at `accessibilityBus` ("" for the one
    // the session bus's service gives). Each read gets `callBound` (a test
    // on a huge answer gives it more).
    AtspiReaderPresence(const std::string& sessionBus, const std::string& accessibilityBus,
                        std::chrono::milliseconds grace = kReaderGrace,
                        std::chrono::milliseconds callBound = kPresenceCallBound);
    // Stops following; every connection it made is closed, but for one whose
    // bus has not yet answered its greeting (see the .cpp).
    ~AtspiReaderPresence() override;
    AtspiReaderPresence(const AtspiReaderPresence&) = delete;
    AtspiReaderPresence& operator=(const AtspiReaderPresence&) = delete;

    bool running() const override;
    bool awaitFirstAnswer(std::chrono::milliseconds bound) override;

    // The worker's side (the .cpp's own).
    struct Watch;

  private:
    std::unique_ptr<Watch> watch_;
    std::thread worker_;
};

}  // namespace platform
