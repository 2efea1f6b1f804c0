// The programs the scenario runner can play, by name. A program joins with
// one line in its library's sources:
//
//     SCENARIO_PROGRAM(velloq) { return std::make_unique<VelloqWindow>(platform); }
//
// and one in its CMakeLists.txt naming that library:
//
//     set_property(GLOBAL APPEND PROPERTY SCENARIO_PROGRAMS "velloq:velloq_window")
//
// The runner's build turns that list into the table below and links the libraries.
#pragma once

#include <memory>
#include <vector>

#include "platform/api/platform.h"
#include "platform/qt/program_window.h"

namespace platform {

// Makes the program's window on the given services; the window's Form_Load
// has not run yet.
using ProgramFactory = std::unique_ptr<ProgramWindow> (*)(Platform& platform);

struct ScenarioProgram {
    const char* name;
    ProgramFactory create;
};

// Every program linked into the runner (defined in the runner's generated table).
const std::vector<ScenarioProgram>& scenarioPrograms();

}  // namespace platform

#define SCENARIO_PROGRAM(name) \
    std::unique_ptr<platform::ProgramWindow> scenarioProgram_##name(platform::Platform& platform)
