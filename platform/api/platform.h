// Everything a program takes from the platform, real or simulated. A program
// keeps this by reference for its whole life.
#pragma once

#include "platform/api/dialogs.h"
#include "platform/api/internet.h"
#include "platform/api/pointer.h"
#include "platform/api/process.h"
#include "platform/api/reader_presence.h"
#include "platform/api/scheduler.h"
#include "platform/api/screenreader.h"
#include "platform/api/sound.h"
#include "platform/api/voice.h"
#include "platform/api/window.h"
#include "platform/core/random.h"

namespace platform {

struct Platform {
    Scheduler& scheduler;
    SoundDevice& sound;
    VoiceFactory& voices;
    ScreenReader& screenReader;
    KeySynth& keys;
    Internet& internet;
    Dialogs& dialogs;
    Pointer& pointer;
    Process& process;
    WindowServices& window;
    Random& random;
    ReaderPresence& readerPresence;
};

}  // namespace platform
