// A child's environment: what the test gives it replaces what it inherits,
// so a daemon started on the test's own bus never also holds the user's, and
// nothing leads it to the user's desktop.
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scoped_env.h"

namespace testsupport {
namespace {

using Entries = std::vector<std::string>;

// The pointers lead into `inherited`, and the closing null is what ends childEnvironment's loop.
Entries childEnvironmentOf(const Entries& given, const Entries& inherited) {
    std::vector<const char*> array;
    for (const std::string& entry : inherited) array.push_back(entry.c_str());
    array.push_back(nullptr);
    return childEnvironment(given, array.data());
}

// Each case fixes the order as well as the content: kept inherited entries in their own order,
// then the disabled bus if none was given, then the given entries.
TEST(ChildEnvironment, AGivenVariableReplacesTheInheritedOneAndTheUsersDesktopStaysOut) {
    const std::string noBus = "DBUS_SESSION_BUS_ADDRESS=disabled:";
    const struct {
        const char* what;
        Entries given;
        Entries inherited;
        Entries expected;
    } cases[] = {
        {"the bus address replaced, not doubled",
         {"DBUS_SESSION_BUS_ADDRESS=unix:path=/mine", "XDG_RUNTIME_DIR=/mine"},
         {"HOME=/h", "DBUS_SESSION_BUS_ADDRESS=unix:path=/users", "XDG_RUNTIME_DIR=/run/user/1"},
         {"HOME=/h", "DBUS_SESSION_BUS_ADDRESS=unix:path=/mine", "XDG_RUNTIME_DIR=/mine"}},
        {"a name that only begins like a given one stays",
         {"GIVEN=5"},
         {"GIVEN_NAME=x", "GIVENS=y", "GIVEN=0"},
         {"GIVEN_NAME=x", "GIVENS=y", noBus, "GIVEN=5"}},
        {"the user's desktop left out, the session bus disabled",
         {},
         {"PATH=/bin", "DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", "AT_SPI_BUS_ADDRESS=unix:x",
          "SPEECHD_ADDRESS=unix_socket:/run/user/1/speechd.sock", "DBUS_SESSION_BUS_ADDRESS=u",
          "SESSION_MANAGER=local/m", "XDG_SESSION_ID=3", "XDG_SESSION_TYPE=x11", "DISPLAYS=2"},
         {"PATH=/bin", "DISPLAYS=2", noBus}},
        {"a desktop variable given is kept",
         {"DISPLAY=:7", "SPEECHD_ADDRESS=unix_socket:/tmp/t.sock"},
         {"DISPLAY=:0"},
         {noBus, "DISPLAY=:7", "SPEECHD_ADDRESS=unix_socket:/tmp/t.sock"}},
    };
    for (const auto& c : cases) {
        // In the second case GIVEN=0 goes, the two longer names stay, the disabled bus follows and
        // GIVEN=5 comes last.
        EXPECT_EQ(childEnvironmentOf(c.given, c.inherited), c.expected) << c.what;
    }
}

// What the started program really gets, listed by env(1), one line each.
TEST(ChildProcessEnvironment, TheChildHoldsTheGivenBusAddressOnlyAndWhatItInherits) {
    // These must be set before the child is made, since its constructor reads this process's
    // environment at that moment.
    const ScopedEnv users("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/users-bus");
    const ScopedEnv usersDisplay("DISPLAY", ":0");
    const ScopedEnv kept("CHILD_PROCESS_TEST_KEPT", "yes");
    ChildProcess child({"/usr/bin/env"}, {"DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/tests-bus"});
    Entries addresses;
    bool keptThere = false;
    // readLine returns "" once env has ended and its output is used up, which ends the loop; ten
    // seconds without a full line would end it too.
    for (std::string line = child.readLine(10000); !line.empty(); line = child.readLine(10000)) {
        // All matches are collected, not just the first, so an address handed on twice would make
        // the comparison below fail.
        if (line.starts_with("DBUS_SESSION_BUS_ADDRESS=")) addresses.push_back(line);
        keptThere = keptThere || line == "CHILD_PROCESS_TEST_KEPT=yes";
        EXPECT_FALSE(line.starts_with("DISPLAY=")) << line;
    }
    EXPECT_EQ(addresses, Entries{"DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/tests-bus"});
    // Shows that an ordinary inherited variable still gets through, so an empty environment could
    // not pass.
    EXPECT_TRUE(keptThere);
}

}  // namespace
}  // namespace testsupport
