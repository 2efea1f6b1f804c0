// TheZorvel, the spoken program launcher.
#include "platform/real/run_program.h"
#include "thezorvel/shell/zorvel_window.h"

int main(int argc, char** argv) {
    return platform::runProgram(
        argc, argv, thezorvel::kProgramName,
        [](platform::Platform& p) { return std::make_unique<thezorvel::ZorvelWindow>(p); },
        platform::ReaderPresenceAtStart::Awaited);  // its greeting goes by the answer
}
