// Launching for real: Enter starts a helper program through the real process
// service, and the helper records what it received. The arguments arrive as
// the user split them and literally, the program runs in its own folder, a
// path with blanks is no trouble, the launcher's own folder stays, a bare
// name is found on the search path, a script without "#!" runs with the
// shell, and a missing program brings the window back, says "Error" and leaves the
// keys working.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/real/real_process.h"
#include "thezorvel/engine/launcher_keys.h"
#include "zorvel_fixture.h"

using namespace thezorvel;
namespace fs = std::filesystem;

namespace {

// Real starts, with the test's folder as the program folder.
class RealStarts final : public platform::Process {
  public:
    explicit RealStarts(std::string folder) : folder_(std::move(folder)) {}
    bool previousInstance(const std::string&) override { return false; }
    std::string programFolder() const override { return folder_; }
    std::vector<std::string> arguments() const override { return {}; }
    std::string commandLine() const override { return {}; }
    bool launch(const std::string& program, const std::vector<std::string>& args,
                const std::string& workingFolder) override {
        return real_.launch(program, args, workingFolder);
    }
    bool setCurrentFolder(const std::string& folder) override {
        return real_.setCurrentFolder(folder);
    }

  private:
    std::string folder_;
    platform::RealProcess real_{std::vector<std::string>{}};
};

class NoEditor final : public EditorOpening {
  public:
    void openWithContents() override {}
    void openOnSelected() override {}
};

std::string entry(const std::string& name, const std::string& path, const std::string& args) {
    return name + "\r\n" + path + "\r\n" + args + "\r\n\r\n\r\n 1 \r\n\r\n\r\n 1 \r\n 0 \r\n";
}

class Launch : public zorvel_test::ZorvelFixture {
  protected:
    Launch() {
        setenv("ZORVEL_RECORD", record.c_str(), 1);
        fs::create_directories(games);
        fs::copy_file(ZORVEL_RECORDER, games + "/racer run");
        // A name found only on the search path, and a script without "#!".
        fs::create_directories(bin);
        fs::copy_file(ZORVEL_RECORDER, bin + "/zorvel-recorder");
        setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
        folder.write("my games/Space Race/script run",
                     "exec \"" + games + "/racer run\" \"$@\" from-script\n");
        fs::permissions(games + "/script run", fs::perms::owner_all);
        folder.write("shelf.ini", " 6 \r\n" +
                                      entry("Racer", games + "/racer run", "-rom game.bin") +
                                      entry("Shell", games + "/racer run", "; $(x) * >out | echo") +
                                      entry("Near", "my games/Space Race/racer run", "") +
                                      entry("Gone", "/nowhere/gone", "-x") +
                                      entry("Bare", "zorvel-recorder", "-v \"two words\"") +
                                      entry("Script", games + "/script run", "$HOME ;"));
        z.effects.soundready = kDeviceReady;
        z.speech.setupsapi();
        z.loadshelf(0);
        events();
    }
    ~Launch() override {
        unsetenv("ZORVEL_RECORD");
        setenv("PATH", savedPath.c_str(), 1);
    }

    // Enter on an entry, then what the started program recorded.
    std::vector<std::string> launch(int index) {
        z.store.selected = index;
        launcherKeys.Form_KeyDown(thezorvel::keys::kEnter, platform::NoShift);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<std::string> lines;
        std::istringstream in(folder.read("record.txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        fs::remove(record);
        return lines;
    }

    std::string record = folder.file("record.txt");
    std::string games = folder.file("my games/Space Race");
    std::string bin = folder.file("bin");
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    RealStarts starts{folder.path()};
    platform::Platform real{scheduler, sound,   voices, screenReader, keys,   internet,
                            dialogs,   pointer, starts, window,       random, readerPresence};
    Launcher z{real, canvas, [] { return false; }};
    NoEditor editor;
    EditTarget target;
    LauncherKeys launcherKeys{z, editor, target};
};

}  // namespace

TEST_F(Launch, TheArgumentsArriveSplitAndTheProgramRunsInItsOwnFolder) {
    const fs::path own = fs::current_path();
    EXPECT_EQ(launch(1), (std::vector<std::string>{"cwd " + games, "arg -rom", "arg game.bin"}));
    EXPECT_EQ(fs::current_path(), own) << "the launcher's own folder stays";
    EXPECT_TRUE(window.minimized) << "the started program has the screen";
    EXPECT_EQ(window.restores, 0);
    EXPECT_EQ(events("\"Error\""), std::vector<std::string>{});
}

TEST_F(Launch, ArgumentsReachTheProgramLiterally) {
    EXPECT_EQ(launch(2), (std::vector<std::string>{"cwd " + games, "arg ;", "arg $(x)", "arg *",
                                                   "arg >out", "arg |", "arg echo"}));
    EXPECT_FALSE(folder.exists("my games/Space Race/out")) << "no shell redirected anything";
}

TEST_F(Launch, ARelativePathWithBlanksRunsFromUnderTheProgramFolder) {
    EXPECT_EQ(launch(3), (std::vector<std::string>{"cwd " + games}));
}

TEST_F(Launch, ABareNameIsFoundOnTheSearchPathAndRunsInTheCurrentFolder) {
    EXPECT_EQ(launch(5), (std::vector<std::string>{"cwd " + fs::current_path().string(), "arg -v",
                                                   "arg two words"}));
    EXPECT_EQ(events("\"Error\""), std::vector<std::string>{});
}

TEST_F(Launch, AScriptWithoutAnInterpreterLineRunsWithTheShellInItsFolder) {
    // The shell reads the script; the arguments reach it as a list, untouched.
    EXPECT_EQ(launch(6),
              (std::vector<std::string>{"cwd " + games, "arg $HOME", "arg ;", "arg from-script"}));
    EXPECT_EQ(events("\"Error\""), std::vector<std::string>{});
}

TEST_F(Launch, AMissingProgramSaysErrorAndTheKeysWorkAfterwards) {
    z.store.selected = 4;
    launcherKeys.Form_KeyDown(thezorvel::keys::kEnter, platform::NoShift);
    const std::vector<std::string> played{sound.log.begin(), sound.log.end()};
    EXPECT_NE(
        std::find(played.begin(), played.end(), "2 load " + folder.file("sounds/menu/enter.wav")),
        played.end())
        << "the entry has no WAV of its own";
    EXPECT_EQ(played.back(), "2 play once");
    // Minimised for the start, then back with the focus, where the keys work.
    EXPECT_FALSE(window.minimized);
    EXPECT_TRUE(window.active);
    EXPECT_EQ(window.restores, 1);
    EXPECT_EQ(loop.now, 1500) << "after the wait";
    EXPECT_EQ(events("\"Error\""),
              (std::vector<std::string>{"1500 voice speak \"Error\" async purge"}));
    EXPECT_EQ(z.speech.state().keysending, 0);
    launcherKeys.Form_KeyDown(thezorvel::keys::kPageUp, platform::NoShift);
    EXPECT_EQ(
        events("speak"),
        (std::vector<std::string>{"1500 voice speak \"Sapi rate changed to 3.\" async purge"}));
    EXPECT_FALSE(fs::exists(record));
}
