/*
 * Runs RealProcess against the real system: shell scripts it starts, lock files, a forked child
 * and the current folder. The launch tests build a scratch folder before each test and delete it
 * afterwards; their scripts write a file under a temporary name and rename it when finished, and
 * the test polls for the final name. The instance tests keep one holder alive while short-lived
 * objects ask for the same lock name. The current folder belongs to the whole process, so a test
 * that changes it puts it back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/real/real_process.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A unique program name per test and run, so locks of other runs never
// interfere; its lock file goes when the test ends.
struct LockName {
    explicit LockName(const char* what)
        : name(std::string("process_test_") + what + "_" + std::to_string(getpid())) {}
    // Each test declares its LockName before the RealProcess objects that use it, so this runs
    // after they are destroyed and the file is not removed under a live holder.
    ~LockName() { unlink(RealProcess::lockPath(name).c_str()); }
    // Lets a LockName be passed straight to previousInstance as the program name.
    operator const std::string&() const { return name; }
    const std::string name;
};

class LaunchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("process_test_" + std::to_string(getpid()));
        // Creates dir_ as well, being its parent. The blank in the folder's name would expose a
        // path that gets split into words on its way to the program.
        fs::create_directories(dir_ / "work folder");
        // Writes its working folder, then each argument on a line of its own.
        writeScript("record.sh",
                    "#!/bin/sh\nout=\"$1\"; shift\npwd > \"$out.tmp\"\n"
                    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                    "mv \"$out.tmp\" \"$out\"\n",
                    0755);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path writeScript(const char* name, const std::string& text, int mode) {
        const fs::path path = dir_ / name;
        // The stream is a temporary, closed at the end of this statement. That matters because
        // Linux refuses to execute a file that is still open for writing.
        std::ofstream(path) << text;
        // Sets the mode exactly, whatever the umask left on the new file.
        chmod(path.c_str(), mode);
        return path;
    }

    // The started program is detached, so its output is awaited, not the program.
    static std::vector<std::string> waitForLines(const fs::path& file) {
        // The scripts rename their output into place last, so once the file exists it is complete.
        // The wait ends after 1000 rounds of 10 ms, about 10 seconds; a file that never came then
        // gives no lines and the caller's comparison fails.
        for (int i = 0; i < 1000 && !fs::exists(file); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::vector<std::string> lines;
        std::ifstream in(file);
        // An empty argument was printed as an empty line and comes back as "", so it still counts.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir_;
    RealProcess process_{std::vector<std::string>{}};
};

TEST_F(LaunchTest, ArgumentsArriveIntactInTheWorkingFolder) {
    const fs::path out = dir_ / "out.txt";
    // Each of these would be split, expanded, run or dropped if the arguments passed through a
    // shell command line instead of a list.
    const std::vector<std::string> args = {"two words", "\"double\"", "'single'", "$HOME",
                                           "*",         "a;b|c&d",    "",         "`id`"};
    // The script takes its output path as the first argument and shifts it away, so only args are
    // recorded.
    std::vector<std::string> all{out.string()};
    all.insert(all.end(), args.begin(), args.end());
    ASSERT_TRUE(process_.launch((dir_ / "record.sh").string(), all, (dir_ / "work folder")));

    // The script's first line is its pwd, which proves the working folder was entered.
    std::vector<std::string> expected{(dir_ / "work folder").string()};
    expected.insert(expected.end(), args.begin(), args.end());
    EXPECT_EQ(waitForLines(out), expected);
}

TEST_F(LaunchTest, RelativeProgramIsFoundFromTheCurrentFolderNotTheWorkingFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    const fs::path out = dir_ / "out.txt";
    // Both paths are relative to dir_. Entering the working folder before looking up the program
    // would search for "work folder/record.sh", which does not exist.
    const bool started = process_.launch("./record.sh", {out.string()}, "work folder");
    // Restored before the assertion, since a failed ASSERT leaves the test at once and TearDown
    // deletes dir_.
    fs::current_path(before);
    ASSERT_TRUE(started);
    EXPECT_EQ(waitForLines(out), std::vector<std::string>{(dir_ / "work folder").string()});
}

TEST_F(LaunchTest, ProgramsThatCannotStartGiveFalse) {
    // A valid script, so the missing execute bit is the one reason it cannot start.
    writeScript("plain.txt", "#!/bin/sh\nexit 0\n", 0644);
    const struct {
        std::string program;
        std::string folder;
    } cases[] = {
        {(dir_ / "missing").string(), ""},
        {(dir_ / "plain.txt").string(), ""},  // not executable
        {dir_.string(), ""},                  // a folder
        {"no-such-program-anywhere", ""},
        {"", ""},
        {(dir_ / "record.sh").string(), (dir_ / "no such folder").string()},
    };
    // The last case pairs a good program with a missing folder: failing to enter the folder must
    // also be reported to the caller, not just failing to start the program.
    for (const auto& c : cases) {
        EXPECT_FALSE(process_.launch(c.program, {}, c.folder)) << c.program << " in " << c.folder;
    }
}

TEST_F(LaunchTest, AScriptWithoutAnInterpreterLineRunsWithTheShellArgumentsIntact) {
    // As the platform's own launching does; the arguments still go as a list.
    writeScript("noshebang.sh",
                "out=\"$1\"; shift\npwd > \"$out.tmp\"\n"
                "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                "mv \"$out.tmp\" \"$out\"\n",
                0755);
    const fs::path out = dir_ / "out.txt";
    // "$HOME" and "a;b" would change if the fallback to the shell pasted the arguments into a
    // command string.
    ASSERT_TRUE(process_.launch((dir_ / "noshebang.sh").string(),
                                {out.string(), "two words", "$HOME", "a;b"}, dir_ / "work folder"));
    EXPECT_EQ(waitForLines(out), (std::vector<std::string>{(dir_ / "work folder").string(),
                                                           "two words", "$HOME", "a;b"}));
}

TEST_F(LaunchTest, BareNamesAreFoundOnThePathAndLeaveNoChildBehind) {
    EXPECT_TRUE(process_.launch("true", {}, ""));
    int status;
    // With WNOHANG, waitpid gives 0 for a child still running and a process id for a zombie; -1
    // with ECHILD means there is no child at all.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);  // no child of ours is left, not even a zombie
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(LaunchTest, StartedProgramsDoNotInheritTheInstanceLock) {
    const LockName name("inherit");
    const fs::path pidFile = dir_ / "pid";
    // exec replaces the shell but keeps its process id, so the number written from $$ is also that
    // of the sleeping program killed below.
    writeScript("linger.sh",
                "#!/bin/sh\necho $$ > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"\nexec sleep 30\n", 0755);
    pid_t lingering = 0;
    {
        // This block ends the holder's life while the sleeper goes on. Had the sleeper inherited
        // the lock, the name would still be taken afterwards.
        RealProcess holder({});
        ASSERT_FALSE(holder.previousInstance(name));
        ASSERT_TRUE(holder.launch((dir_ / "linger.sh").string(), {pidFile.string()}, ""));
        const auto lines = waitForLines(pidFile);
        ASSERT_EQ(lines.size(), 1u);
        lingering = std::stoi(lines[0]);
    }
    // The holder is gone while the program it started still runs.
    EXPECT_FALSE(RealProcess({}).previousInstance(name));
    // Otherwise the sleeper would stay for up to 30 seconds after the test.
    kill(lingering, SIGKILL);
}

TEST(Instance, SecondCopyIsRefusedUntilTheFirstEnds) {
    const LockName name("second");
    const LockName other("other");
    {
        RealProcess first({});
        EXPECT_FALSE(first.previousInstance(name));
        EXPECT_FALSE(first.previousInstance(name)) << "asking again is not a second copy";
        // This second object dies at the end of the statement; being refused must not disturb the
        // lock that first holds.
        EXPECT_TRUE(RealProcess({}).previousInstance(name));
        EXPECT_FALSE(RealProcess({}).previousInstance(other));
    }
    EXPECT_FALSE(RealProcess({}).previousInstance(name));
}

TEST(Instance, LockOfACrashedCopyIsTakenOver) {
    const LockName name("crash");
    // The child writes its answer after asking for the lock, so the parent's blocking read makes
    // sure the lock is held before it is tested.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        RealProcess copy({});
        const char answer = copy.previousInstance(name) ? 'y' : 'n';
        [[maybe_unused]] auto n = write(ready[1], &answer, 1);
        // Keeps the lock held until the parent kills the child.
        pause();
        // The forked child must never run on into the rest of the test program.
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'n');
    EXPECT_TRUE(RealProcess({}).previousInstance(name));
    // SIGKILL runs no destructors, so the lock has to come free without the holder's help.
    kill(holder, SIGKILL);
    // Waits until the child is really gone; asking right after the kill could still find the lock
    // held.
    waitpid(holder, nullptr, 0);
    EXPECT_FALSE(RealProcess({}).previousInstance(name));
    close(ready[0]);
    close(ready[1]);
}

TEST(Instance, ProgramNamesCannotLeaveTheLockFolder) {
    const std::string path = RealProcess::lockPath("../../etc/passwd x");
    // A slash that survived from the name would move the file to a different parent folder than
    // the plain name "a" gets.
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(RealProcess::lockPath("a")).parent_path());
    EXPECT_EQ(path.find(".."), std::string::npos);
}

TEST(CommandLine, ArgumentsWithoutTheProgramNameJoinedByBlanks) {
    char prog[] = "/x/prog", a[] = "C:\\Games\\Space Race.exe", b[] = "-rom";
    char* argv[] = {prog, a, b, nullptr};
    // The count of 3 includes the program name, which leaves two arguments.
    const RealProcess process(3, argv);
    EXPECT_EQ(process.arguments(), (std::vector<std::string>{a, b}));
    // The argument with a blank gets no quotes in the joined text, so only arguments() still shows
    // where one ends.
    EXPECT_EQ(process.commandLine(), "C:\\Games\\Space Race.exe -rom");
    EXPECT_EQ(RealProcess(1, argv).commandLine(), "");
}

TEST(Folders, ProgramFolderHoldsTheExecutable) {
    const std::string folder = RealProcess({}).programFolder();
    ASSERT_FALSE(folder.empty());
    // No slash at the end, so callers can append "/" and a file name.
    EXPECT_NE(folder.back(), '/');
    // Depends on the test's executable being named process_test.
    EXPECT_TRUE(fs::exists(fs::path(folder) / "process_test"));
}

TEST(Folders, CurrentFolderChangesOnlyToAnExistingFolder) {
    const fs::path before = fs::current_path();
    RealProcess process({});
    EXPECT_TRUE(process.setCurrentFolder(fs::temp_directory_path().string()));
    // Compared in canonical form because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(fs::current_path(), fs::canonical(fs::temp_directory_path()));
    EXPECT_FALSE(process.setCurrentFolder("/no/such/folder"));
    EXPECT_FALSE(process.setCurrentFolder(""));
    // The two refused calls must leave the folder from the first call in place.
    EXPECT_EQ(fs::current_path(), fs::canonical(fs::temp_directory_path()));
    fs::current_path(before);
}

}  // namespace
