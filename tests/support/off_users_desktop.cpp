// Linked into every module test: before any test runs, the process leaves the
// user's own desktop, also when the test is started from a desktop terminal
// or from CTest run there. SDL, Qt and the presence service connect to the
// session bus they find, Qt's accessibility bridge to the accessibility bus,
// the speech route to the user's speech-dispatcher, the sound libraries to
// the user's sound server, and each makes its files in the runtime folder.
// A test that needs one of these starts its own and names it. A process on
// a desktop of its own (own_desktop.py's E2E_UNDER_XVFB) keeps that desktop.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kRuntimePrefix = "/module-test-runtime-";

class OffUsersDesktop {
  public:
    OffUsersDesktop() {
        const char* own = std::getenv("E2E_UNDER_XVFB");
        if (own && std::string(own) == "1") return;
        // A test's own child (a test that starts itself again) is off already.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime && std::string(runtime).find(kRuntimePrefix) != std::string::npos) return;
        for (const char* name : {"AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY",
                                 "SPEECHD_ADDRESS", "SESSION_MANAGER"}) {
            unsetenv(name);
        }
        // Unset, clients would look for the user's bus in the runtime folder.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        std::string pattern =
            std::filesystem::temp_directory_path().string() + kRuntimePrefix + "XXXXXX";
        if (mkdtemp(pattern.data())) {
            runtime_ = pattern;
            setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
            setenv("PULSE_SERVER", ("unix:" + runtime_ + "/no-sound-server").c_str(), 1);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    ~OffUsersDesktop() {
        std::error_code ignored;
        if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ignored);
    }

  private:
    std::string runtime_;
};

const OffUsersDesktop offUsersDesktop;

}  // namespace
