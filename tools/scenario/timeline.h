// A checked script laid out in virtual time: each command becomes the events
// it stands for, queued at the moment the script reaches it.
#pragma once

#include <string>

#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_internet.h"
#include "tools/scenario/script.h"

namespace scenario {

struct Stage {
    platform::SimEventLoop& loop;
    platform::SimDesktop& desktop;
    platform::SimDialogs& dialogs;
    platform::SimInternet& internet;
    std::string programFolder;  // dropped paths are taken from here when relative
};

// Queues every command and returns the script's last moment in ms.
long long queueScript(const Script& script, Stage& stage);

}  // namespace scenario
