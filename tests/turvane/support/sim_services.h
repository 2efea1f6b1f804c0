// Every service on its sim stand-in, with the sound device a test picks: the
// platform that Turvane's window or start-up runs on in a shell test. The
// program folder is a fresh one of the test's own, gone with it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/api/platform.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_dialogs.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_internet.h"
#include "platform/sim/sim_key_synth.h"
#include "platform/sim/sim_pointer.h"
#include "platform/sim/sim_process.h"
#include "platform/sim/sim_reader_presence.h"
#include "platform/sim/sim_screen_reader.h"
#include "platform/sim/sim_voice.h"
#include "platform/sim/sim_window_services.h"
#include "platform/sim/transcript.h"

namespace turvane::test {

template <typename Device>
struct SimServices {
    // `prefix` names the folder, with the process and the test, so suites
    // side by side never share one.
    explicit SimServices(const std::string& prefix)
        : folder(std::filesystem::temp_directory_path() /
                 (prefix + "-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        loop.setEndMs(60000);
    }
    ~SimServices() { std::filesystem::remove_all(folder); }

    const std::filesystem::path folder;
    std::ostringstream transcript;
    platform::SimEventLoop loop;
    platform::Scheduler scheduler{loop};
    platform::Transcript transcriptOut{[this] { return loop.nowMs(); }, transcript};
    platform::SimDesktop desktop{loop};
    Device device;
    platform::SimVoiceFactory voices{transcriptOut};
    platform::SimScreenReader screenReader{transcriptOut};
    platform::SimWindowServices window{transcriptOut, desktop};
    platform::SimKeySynth keys{transcriptOut, window};
    platform::SimInternet internet{transcriptOut, scheduler};
    platform::SimDialogs dialogs{transcriptOut, folder.string()};
    platform::SimPointer pointer{transcriptOut, desktop};
    platform::SimProcess process{transcriptOut, folder.string(), {}};
    platform::Random random;
    platform::SimReaderPresence readerPresence;
    platform::Platform platform{scheduler, device,  voices,  screenReader, keys,   internet,
                                dialogs,   pointer, process, window,       random, readerPresence};
};

}  // namespace turvane::test
