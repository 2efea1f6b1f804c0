// Which clients of the accessibility bus listen for focus or caret moves, as
// the AT-SPI registry lists them, read over a short-lived connection of its
// own. The registry's answer can be as large as any client makes it (every
// client may register listeners under any name): read through GDBus it would
// be parsed into a tree of objects many times its size. Here it is read as
// it comes, in memory of a bounded size.
//
// That bounds this read, not the process: Qt's own accessibility bridge, in
// the same process, asks the registry for the same list at start (whatever
// the desktop's switch) and reads it whole, and GDBus builds each of the
// registry's signals whole. For those the bound is the accessibility bus's
// largest message (max_message_size in its bus configuration).
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct RegistryListeners {
    enum class Outcome {
        Answered,
        Unanswered,  // an error, the bound, a broken answer or a bus gone
        Cancelled,
    };
    Outcome outcome = Outcome::Unanswered;
    // Listening clients' bus names, each once, in the registry's order: up
    // to the number asked for.
    std::vector<std::string> readers;
    // More listen than are named (or under names no client can have).
    bool othersListen = false;
};

struct RegistryListenersQuestion {
    std::string busAddress;  // a plain socket's (see plainSocketAddress)
    std::size_t readersWanted;
    std::chrono::milliseconds bound;  // for the whole read, connection included
};

// Starts a read on the thread-default main context, which must be iterated
// for it to go on. `done` is called there exactly once, never from within
// this call, and only once the read's socket is closed: with the answer,
// unanswered, or cancelled once `cancellable` is. The call has NO_AUTO_START:
// asking never starts the registry.
void readRegistryListeners(RegistryListenersQuestion question, GCancellable* cancellable,
                           std::function<void(const RegistryListeners&)> done);

}  // namespace platform
