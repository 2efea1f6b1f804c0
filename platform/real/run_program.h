// The real entry of every program: the application, the real services, the
// program's window, its load, and the event loop until the program ends.
//
//     int main(int argc, char** argv) {
//         return platform::runProgram(argc, argv, "velloq", &makeVelloqWindow);
//     }
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/api/platform.h"
#include "platform/qt/program_window.h"

namespace platform {

// Makes the program's window on the given services; its Form_Load has not
// run yet. The same factory serves the scenario runner.
using WindowFactory = std::function<std::unique_ptr<ProgramWindow>(Platform& platform)>;

// Whether the program's first texts depend on a screen reader running. Only a
// program that says them by the answer waits for it at start (a moment at
// most); the others start at once.
enum class ReaderPresenceAtStart { Unused, Awaited };

// Runs the program: Form_Load, then (unless the program ended there) the
// window is shown and activated and events flow until the program ends.
// `programName` names the application (and the program in error messages).
// Returns 0 when the program ended itself, 1 when a failure escaped it
// (reported on standard error).
int runProgram(int argc, char** argv, const std::string& programName,
               const WindowFactory& createWindow,
               ReaderPresenceAtStart readerPresence = ReaderPresenceAtStart::Unused);

}  // namespace platform
