#!/usr/bin/python3
"""The tests' screen reader never touches the player's own. A stand-in for
the user's Orca (a plain `orca`, as a user starts it, in a desktop session of
its own) runs while a test run brings up its Orca the way every Orca test
does. The test's Orca comes up beside it; the user's Orca, restarted while
the test's runs, comes up too; after the test run the user's Orca is alive
and reads a new window, it never heard the test's speech, and nothing the
test run started is left.

Skipped (exit 77) when Orca cannot start on this machine."""

import os
import select
import subprocess
import sys
import time

import a11y
import e2e
import own_desktop
import session_orca

TEST_RUN = "--test-run"
READY = "test Orca ready"
WINDOW_TITLE = "Still reading"
# What marks the user's session; a test run makes its own.
SESSION_MARKS = (own_desktop.UNDER_XVFB, own_desktop.XVFB_PID, a11y.SESSION_DIR, "DISPLAY",
                 "DBUS_SESSION_BUS_ADDRESS")


def test_run():
    """What an Orca test does: a session and Orca of its own. It says when its
    Orca is up (with what marks its session) and holds it until told to end."""
    a11y.ensure_session()
    with a11y.screen_reader():
        print(READY, os.environ[a11y.SESSION_DIR], os.environ[own_desktop.XVFB_PID], flush=True)
        sys.stdin.readline()
    return 0


def window():
    """A window for the user's Orca to read."""
    import gi

    gi.require_version("Gtk", "3.0")
    from gi.repository import Gtk

    frame = Gtk.Window(title=WINDOW_TITLE)
    frame.add(Gtk.Button(label="Done"))
    frame.connect("destroy", Gtk.main_quit)
    frame.show_all()
    Gtk.main()
    return 0


class TestRun:
    """A test run started from outside the user's session, as CTest starts one."""

    def __enter__(self):
        env = {name: value for name, value in os.environ.items() if name not in SESSION_MARKS}
        self.process = subprocess.Popen([sys.executable, os.path.abspath(__file__), TEST_RUN],
                                        env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        self.said = []
        return self

    def wait_ready(self, timeout=90):
        """(session folder, Xvfb pid) once its Orca is up; None if it ended first."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not select.select([self.process.stdout], [], [], deadline - time.monotonic())[0]:
                break
            line = self.process.stdout.readline()
            if not line:
                break
            self.said.append(line.rstrip("\n"))
            if line.startswith(READY):
                folder, xvfb = line[len(READY):].split()
                return folder, int(xvfb)
        return None

    def finish(self, timeout=60):
        """Lets its Orca end; its exit code."""
        self.process.stdin.write("\n")
        self.process.stdin.close()
        self.said += self.process.stdout.read().splitlines()
        return self.process.wait(timeout=timeout)

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.terminate()  # it ends what it started
            self.process.wait(timeout=30)
        return False


def user_orca(speechd):
    return a11y.Orca(speechd, command=["orca"])


def alive(process):
    return process.poll() is None


def main():
    a11y.ensure_session()  # the stand-in user's desktop
    own = users_own_orcas()
    if own:
        return beside_the_users_own(own)
    try:
        with a11y.AccessibilityBus(), a11y.PrivateSpeechd() as speechd:
            user = start_stand_in(speechd)
            try:
                user = beside_a_test_run(speechd, user)
                a11y.check(alive(user.process), "the user's Orca ended with the test run")
                heard = read_a_window(speechd)
                a11y.check(any(WINDOW_TITLE in text for text in heard),
                           f"the user's Orca did not read a new window; it said {heard}")
            finally:
                user.__exit__()
    except a11y.Unavailable as reason:
        a11y.skip(str(reason))
    print("passed")
    return 0


def start_stand_in(speechd, timeout=120):
    """The stand-in for the user's Orca. Orca lets a user run one plain Orca,
    so another test run's stand-in is waited out."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return user_orca(speechd).__enter__()
        except a11y.Unavailable as reason:
            if not other_stand_ins() or time.monotonic() > deadline:
                a11y.skip(f"the stand-in for the user's Orca cannot start: {reason}")
        while other_stand_ins() and time.monotonic() < deadline:
            time.sleep(0.5)


def beside_a_test_run(speechd, user):
    """Runs a test run beside the user's Orca, restarting that Orca meanwhile;
    the user's Orca afterwards."""
    with TestRun() as run:
        ready = run.wait_ready()
        a11y.check(alive(user.process), f"the test run ended the user's Orca: {run.said}")
        check_came_up(run, ready)
        user.__exit__()
        try:
            user = user_orca(speechd).__enter__()
        except a11y.Unavailable as reason:
            a11y.check(False, f"the user's Orca, restarted, took the test's for its own: {reason}")
        a11y.check(run.finish() == 0, f"the test run failed: {run.said}")
    starts = [t for t in speechd.texts("Orca") if "Screen reader on" in a11y.plain(t)]
    a11y.check(len(starts) == 2, f"the user's speech heard {len(starts)} Orcas start, not its 2")
    check_nothing_left(*ready)
    return user


def beside_the_users_own(pids):
    """A user's own Orca runs here, and Orca lets a user run one plain Orca:
    it stands in for itself, and is only watched, never driven or ended."""
    print(f"the user's own Orca runs (pid {' '.join(map(str, pids))}); the test runs beside it")
    with TestRun() as run:
        ready = run.wait_ready()
        a11y.check(all(map(is_orca, pids)), f"the test run ended the user's own Orca: {run.said}")
        check_came_up(run, ready)
        a11y.check(run.finish() == 0, f"the test run failed: {run.said}")
    a11y.check(all(map(is_orca, pids)), "the user's own Orca ended with the test run")
    check_nothing_left(*ready)
    print("passed")
    return 0


def check_came_up(run, ready):
    # Orca starts here (the user's did): a test run that cannot start its own
    # beside it, skipping or not, has met the user's.
    if ready is None:
        a11y.check(False, f"the test run's Orca did not come up beside the user's "
                   f"(exit {run.process.wait(timeout=60)}): {run.said}")


def read_a_window(speechd):
    """What the user's Orca says when a new window takes the focus."""
    before = len(speechd.texts("Orca"))
    python = session_orca.command()[0]  # one with Orca's toolkit
    with e2e.ProgramRun(python, [os.path.abspath(__file__), "--window"]) as run:
        run.wait_for_window()
        deadline = time.monotonic() + e2e.ANSWER_TIMEOUT_S
        while time.monotonic() < deadline:
            heard = [a11y.plain(t) for t in speechd.texts("Orca")[before:]]
            if any(WINDOW_TITLE in text for text in heard):
                return heard
            time.sleep(0.1)
    return [a11y.plain(t) for t in speechd.texts("Orca")[before:]]


def check_nothing_left(session_folder, xvfb):
    """No process of the test run's session outlives it, its Xvfb included."""
    mark = f"{a11y.SESSION_DIR}={session_folder}".encode()
    left = [pid for pid in running() if mark in environment(pid)]
    a11y.check(not left, f"processes of the test run outlived it: {left}")
    a11y.check(not (is_running(xvfb) and command_name(xvfb) == "Xvfb"),
               "the test run's Xvfb outlived it")
    a11y.check(not os.path.exists(session_folder), "the test run's session folders outlived it")


def users_own_orcas():
    """The Orcas this user runs outside any test run: a screen reader someone
    listens to right now."""
    return [pid for pid in running() if is_orca(pid) and not in_a_test_run(pid)]


def other_stand_ins():
    """The plain Orcas that test runs started, as this one starts its stand-in."""
    return [pid for pid in running() if is_orca(pid) and in_a_test_run(pid)]


def in_a_test_run(pid):
    mark = f"{own_desktop.UNDER_XVFB}=".encode()
    return any(entry.startswith(mark) for entry in environment(pid).split(b"\0"))


def running():
    """This user's processes that have not ended."""
    own = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.stat(f"/proc/{pid}").st_uid == os.getuid() and is_running(int(pid)):
                own.append(int(pid))
        except OSError:  # gone meanwhile
            continue
    return own


def is_orca(pid):
    """A running process named as Orca names itself, as Orca looks for one."""
    return is_running(pid) and command_name(pid) == "orca"


def is_running(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rpartition(")")[2].split()[0] not in ("Z", "X")
    except OSError:
        return False


def command_name(pid):
    return read_proc(pid, "comm").decode(errors="replace").strip()


def environment(pid):
    return read_proc(pid, "environ")


def read_proc(pid, name):
    try:
        with open(f"/proc/{pid}/{name}", "rb") as entry:
            return entry.read()
    except OSError:  # gone meanwhile, or not ours to read
        return b""


if __name__ == "__main__":
    if TEST_RUN in sys.argv:
        sys.exit(test_run())
    if "--window" in sys.argv:
        sys.exit(window())
    sys.exit(main())
