#include "platform/real/run_program.h"

#include <QApplication>
#include <chrono>
#include <exception>
#include <iostream>

#include "platform/qt/line_edit_accessible.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_event_loop.h"
#include "platform/qt/qt_window_services.h"
#include "platform/real/atspi_reader_presence.h"
#include "platform/real/curl_internet.h"
#include "platform/real/dbus_address.h"
#include "platform/real/detectable_key_repeat.h"
#include "platform/real/espeak_voice.h"
#include "platform/real/gui_thread.h"
#include "platform/real/real_pointer.h"
#include "platform/real/real_process.h"
#include "platform/real/real_sound_device.h"
#include "platform/real/speechd_screen_reader.h"
#include "platform/real/x_keyboard_focus.h"
#include "platform/real/xtest_key_synth.h"

namespace platform {

namespace {

// The first answer comes within milliseconds from a desktop's own bus; one
// that is slow or hostile delays the start by this much at most, and counts
// as "none runs".
constexpr std::chrono::milliseconds kReaderPresenceWait{1000};

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The real services, each declared after those it uses; the program's window,
// made after all of them, goes first.
struct RealServices {
    RealServices(int argc, char** argv, const std::string& programName)
        : screenReader(programName, qtGuiThreadPoster()), process(argc, argv) {
        loop.attach(scheduler);
        window.setKeyboardFocusProbe(xKeyboardFocusIsOurs);
    }

    QtEventLoop loop;
    Scheduler scheduler{loop};
    RealSoundDevice sound;
    EspeakVoiceFactory voices{sound.mixer()};
    SpeechDispatcherReader screenReader;
    QtWindowServices window;
    XTestKeySynth keys{window};
    CurlInternet internet{scheduler, qtGuiThreadPoster()};
    QtDialogs dialogs;
    RealPointer pointer;
    RealProcess process;
    Random random{clockSeed()};
    AtspiReaderPresence readerPresence{sessionBusAddress(), givenAccessibilityBusAddress()};
    Platform platform{scheduler, sound,   voices,  screenReader, keys,   internet,
                      dialogs,   pointer, process, window,       random, readerPresence};
};

int play(RealServices& services, const WindowFactory& createWindow,
         ReaderPresenceAtStart readerPresence) {
    // The greeting is said as the program loads. The wait blocks this thread
    // before there is any window to serve, and for the bound at most.
    if (readerPresence == ReaderPresenceAtStart::Awaited)
        services.readerPresence.awaitFirstAnswer(kReaderPresenceWait);
    std::unique_ptr<ProgramWindow> window = createWindow(services.platform);
    services.window.attach(window.get());
    window->deliverLoad();
    if (!services.scheduler.ended()) {
        window->show();
        window->raise();
        window->activateWindow();
        services.loop.run();
    }
    // The window's handlers go with it.
    services.screenReader.onStateChange(nullptr);
    services.window.attach(nullptr);
    return 0;
}

}  // namespace

int runProgram(int argc, char** argv, const std::string& programName,
               const WindowFactory& createWindow, ReaderPresenceAtStart readerPresence) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(programName));
    // Every text box, the dialogs' too, reads through the project's own
    // accessible interface: Qt's can hang on a screen reader's word lookup.
    installLineEditAccessible();
    // A held key is repeated key-downs and one key-up, never a release mid-hold.
    useDetectableKeyRepeat();
    // A window manager's switcher is not the player leaving, nor its end a
    // return: no text is said, and no screen reader reads the window, while
    // another window has the keyboard.
    const auto grabs = watchKeyboardGrabs();
    try {
        RealServices services(argc, argv, programName);
        return play(services, createWindow, readerPresence);
    } catch (const std::exception& e) {
        std::cerr << programName << ": " << e.what() << '\n';
        return 1;
    }
}

}  // namespace platform
