// Turvane, the audio tower-defence game.
#include "platform/real/run_program.h"
#include "turvane/shell/turvane_window.h"

int main(int argc, char** argv) {
    return platform::runProgram(argc, argv, "turvane", &turvane::makeTurvaneWindow);
}
