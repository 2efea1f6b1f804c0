#!/usr/bin/python3
"""A desktop of the run's own: an Xvfb, a D-Bus session and a runtime folder,
all gone with the run. Xvfb picks a free display number itself (-displayfd),
so runs side by side never race for one. Keys, windows, accessibility and
speech then never reach the user's desktop: a program under test neither
finds the user's session bus (and through it the accessibility bus the
user's screen reader listens on) nor the user's speech-dispatcher.

    own_desktop.py COMMAND [ARGS...]    # COMMAND on a fresh desktop; its exit code

As a library, run_on_own_desktop(command) does the same, and end_group(process)
ends a process started in a session of its own together with everything it
started, and nothing else.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

UNDER_XVFB = "E2E_UNDER_XVFB"
XVFB_PID = "E2E_XVFB_PID"
SCREEN = "1280x1024x24"
PR_SET_PDEATHSIG = 1
# What leads to the user's desktop: its session bus, accessibility bus, speech,
# Wayland display and login session.
USER_DESKTOP = ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "SPEECHD_ADDRESS",
                "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_SESSION_ID", "SESSION_MANAGER")


class Unavailable(Exception):
    """The desktop could not start here."""


def die_with_parent(sig=signal.SIGTERM):
    """For preexec_fn: the child gets `sig` when the process that started it
    dies, so a run killed on a timeout leaves no server behind."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, int(sig))


def end_group(process, timeout=5):
    """Ends a process started with start_new_session=True and every process of
    its group. The leader is waited for without being reaped, so the group's
    number cannot have passed to anyone else when the rest of it is killed."""
    if process is None or process.returncode is not None:
        return
    _signal_group(process.pid, signal.SIGTERM)
    deadline = time.monotonic() + timeout
    while not _ended(process.pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    _signal_group(process.pid, signal.SIGKILL)  # the leader, or what outlived it
    process.wait()


def _signal_group(pgid, sig):
    try:
        os.killpg(pgid, sig)
    except ProcessLookupError:
        pass


def _ended(pid):
    found = os.waitid(os.P_PID, pid, os.WEXITED | os.WNOHANG | os.WNOWAIT)
    return found is not None


def read_line(fd, timeout):
    """The first line written to a pipe (closed here) within `timeout` seconds."""
    text, deadline = b"", time.monotonic() + timeout
    with os.fdopen(fd, "rb", buffering=0) as pipe:
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([pipe], [], [], left)[0]:
                break
            chunk = pipe.read(256)
            if not chunk:
                break
            text += chunk
    return text.decode(errors="replace").strip()


def start_daemon(command, fd_flag, timeout=15, env=None):
    """Starts a daemon that writes where to reach it to the descriptor given
    after fd_flag; (process, what it wrote). It runs in a process group of its
    own, which end_group ends, and dies with this process."""
    read_end, write_end = os.pipe()
    try:
        process = subprocess.Popen([*command, f"{fd_flag}{write_end}"], pass_fds=(write_end,),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=env, start_new_session=True,
                                   preexec_fn=die_with_parent)
    except FileNotFoundError:
        os.close(read_end)
        raise Unavailable(f"{command[0]} is missing") from None
    finally:
        os.close(write_end)
    return process, read_line(read_end, timeout)


class SessionBus:
    """A D-Bus session bus; `address` is where it listens. Services it starts
    on demand are of its process group, and end with it."""

    def __init__(self, env):
        self.env = env
        self.process = None

    def __enter__(self):
        self.process, self.address = start_daemon(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile"], "--print-address=",
            env=self.env)
        if not self.address:
            self.__exit__()
            raise Unavailable("dbus-daemon did not start (Debian package dbus-daemon)")
        return self

    def __exit__(self, *exc):
        end_group(self.process)
        return False


class Xvfb:
    """An Xvfb on the first free display; `display` is its name (":N")."""

    def __init__(self, screen=SCREEN, timeout=15):
        self.screen = screen
        self.timeout = timeout
        self.process = None

    def __enter__(self):
        self.log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        # Without -noreset the server resets whenever its last client leaves, and
        # a program connecting in that moment is refused.
        command = ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
                   "-screen", "0", self.screen]
        try:
            self.process = subprocess.Popen(command, pass_fds=(write_end,),
                                            stdin=subprocess.DEVNULL, stdout=self.log,
                                            stderr=self.log, start_new_session=True,
                                            preexec_fn=die_with_parent)
        except FileNotFoundError:
            os.close(read_end)
            raise Unavailable("Xvfb is missing (Debian package xvfb)") from None
        finally:
            os.close(write_end)
        # Xvfb writes the display's number once it takes connections.
        number = read_line(read_end, self.timeout)
        if not number.isdigit():
            self.__exit__()
            raise Unavailable(f"Xvfb did not start: {self._output()}")
        self.display = f":{number}"
        return self

    def _output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-600:]

    def __exit__(self, *exc):
        end_group(self.process)
        self.log.close()
        return False


class WindowManager:
    """openbox on this run's display, with its own settings and cache folders
    (and its log) in `folder`, ended when the test leaves it. A window gets
    the focus as on a player's desktop: back from a closed dialog, say."""

    def __init__(self, folder, timeout=15):
        self.folder = folder
        self.timeout = timeout
        self.process = None

    def __enter__(self):
        if not shutil.which("openbox"):
            raise Unavailable("openbox is missing (scripts/setup.sh installs it)")
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
                   XDG_CACHE_HOME=os.path.join(self.folder, "cache"))
        self.log = open(os.path.join(self.folder, "openbox.log"), "wb")
        self.process = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True,
                                        preexec_fn=die_with_parent)
        # It manages the screen once it has published its desktops.
        deadline = time.monotonic() + self.timeout
        while subprocess.run(["xdotool", "get_num_desktops"], capture_output=True).returncode:
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.__exit__()
                raise Unavailable("openbox did not start")
            time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        end_group(self.process)
        self.log.close()
        return False


def run_child(command, env):
    """Runs a command to its end and returns its exit code; a SIGTERM or SIGHUP
    for this process goes on to it, so it can end what it started."""
    child = subprocess.Popen(command, env=env)
    forward = lambda sig, _frame: child.send_signal(sig)
    previous = {sig: signal.signal(sig, forward) for sig in (signal.SIGTERM, signal.SIGHUP)}
    try:
        return child.wait()
    finally:
        for sig, handler in previous.items():
            signal.signal(sig, handler)


def run_on_own_desktop(command, screen=SCREEN, env=None):
    """Runs a command on a desktop of its own; returns the command's exit code."""
    env = {name: value for name, value in (env if env is not None else os.environ).items()
           if name not in USER_DESKTOP}
    runtime = tempfile.mkdtemp(prefix="e2e-runtime-")
    try:
        with Xvfb(screen) as server:
            env.update({"DISPLAY": server.display, "XDG_RUNTIME_DIR": runtime, UNDER_XVFB: "1",
                        XVFB_PID: str(server.process.pid)})
            if not shutil.which("dbus-daemon"):
                # No session bus at all rather than one started on the side.
                return run_child(command, dict(env, DBUS_SESSION_BUS_ADDRESS="disabled:"))
            with SessionBus(env) as bus:
                env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
                return run_child(command, env)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def exit_on_sigterm():
    """A SIGTERM ends this process as an exception would, so that everything
    it started is ended on the way out."""
    signal.signal(signal.SIGTERM, lambda sig, _frame: sys.exit(128 + sig))


def main(argv):
    if not argv:
        sys.exit("usage: own_desktop.py COMMAND [ARGS...]")
    try:
        return run_on_own_desktop(argv)
    except Unavailable as reason:
        sys.exit(f"own_desktop: {reason}")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
