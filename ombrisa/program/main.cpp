// Ombrisa, the game of spells drawn as mouse strokes.
#include "ombrisa/program/ombrisa_window.h"
#include "platform/real/run_program.h"

int main(int argc, char** argv) {
    return platform::runProgram(argc, argv, "ombrisa", &ombrisa::makeOmbrisaWindow);
}
