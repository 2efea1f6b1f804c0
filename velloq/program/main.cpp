// Velloq's entry: the real services, the window, and events until the
// player leaves.
#include "platform/real/run_program.h"
#include "velloq/program/velloq_window.h"

int main(int argc, char** argv) {
    return platform::runProgram(
        argc, argv, "velloq",
        [](platform::Platform& platform) {
            return std::unique_ptr<platform::ProgramWindow>(
                std::make_unique<velloq::VelloqWindow>(platform));
        },
        platform::ReaderPresenceAtStart::Awaited);  // its greeting goes by the answer
}
