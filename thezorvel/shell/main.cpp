// TheZorvel, the spoken program launcher.
#include "platform/real/run_program.h"
#include "platform/real/x_keyboard_focus.h"
#include "thezorvel/shell/zorvel_window.h"

int main(int argc, char** argv) {
    return platform::runProgram(
        argc, argv, thezorvel::kProgramName,
        [](platform::Platform& p) {
            // Its fades and its title follow the player across Alt+Tab.
            platform::watchKeyboardGrabs();
            return std::make_unique<thezorvel::ZorvelWindow>(p);
        },
        platform::ReaderPresenceAtStart::Awaited);  // its greeting goes by the answer
}
