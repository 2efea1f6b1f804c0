// A program's first texts (its greeting) go where a screen reader will read
// them only once it is known whether one runs: the start waits a moment for
// that first answer, in the event loop, before the program loads.
#pragma once

#include "platform/api/reader_presence.h"

namespace platform {

// It comes within milliseconds from a desktop's own bus; one that is slow or
// hostile delays the start by this much at most, and counts as "none runs".
constexpr int kReaderPresenceWaitMs = 1000;

// Runs the event loop until `presence` has its first answer, or for
// `boundMs` at most.
void awaitReaderPresence(ReaderPresence& presence, int boundMs = kReaderPresenceWaitMs);

}  // namespace platform
