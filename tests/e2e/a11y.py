#!/usr/bin/python3
"""What a screen-reader user's desktop has, for end-to-end runs, all of the
run's own: an Xvfb, a D-Bus session, home, settings and runtime folders, the
accessibility bus, a private speech-dispatcher speaking into ALSA's null
device and logging every text it receives, and the Orca screen reader
speaking through it. A user's own Orca, speech and desktop are never touched:
the run ends only the processes it started (by their process groups), and
two runs side by side never meet.

    import a11y, e2e
    a11y.ensure_session()                   # Xvfb, then a desktop session of its own
    with a11y.screen_reader() as speechd:   # skips the test when Orca cannot start
        with e2e.ProgramRun(..., env=a11y.program_env(speechd)) as run:
            ...
        speechd.texts("velloq")             # what the program had spoken, in order

Orca started alone leaves the accessibility bus's ScreenReaderEnabled off;
a desktop's screen-reader switch turns it on as it starts Orca, and
screen_reader(switched_on=True) does so too.

A test that cannot run here (no Orca) exits with SKIP_CODE, which CTest reports
as skipped; AccessibilityBus, PrivateSpeechd and Orca are also there one by one.
Orca runs through session_orca.py, which keeps it from taking the user's Orca
for another instance of itself (see there).
"""

import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import e2e
import own_desktop
import session_orca
from own_desktop import die_with_parent, end_group

SESSION_DIR = "A11Y_SESSION_DIR"  # the run's own folders; set inside its session
SKIP_CODE = 77
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


OTHER_TITLE = "Another window"


class Unavailable(Exception):
    """A part of the desktop could not start on this machine."""


def check(condition, message):
    """Ends the test as failed, saying why, unless `condition` holds."""
    if not condition:
        print(f"FAILED: {message}", flush=True)
        sys.exit(1)


def skip(reason):
    print(f"SKIPPED: {reason}", flush=True)
    sys.exit(SKIP_CODE)


def ensure_session():
    """Runs the calling script again on a desktop of its own (its Xvfb, D-Bus
    session and runtime folder) with home, settings, data and cache folders
    of its own, all gone with the run. The accessibility bus,
    speech-dispatcher and Orca started in it never meet the user's."""
    if os.environ.get(SESSION_DIR):
        own_desktop.exit_on_sigterm()
        return
    root = tempfile.mkdtemp(prefix="a11y-session-")
    try:
        code = own_desktop.run_on_own_desktop([sys.executable, *sys.argv],
                                              env=session_env(root))
    except own_desktop.Unavailable as reason:
        skip(str(reason))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    sys.exit(code)


def session_env(root):
    """The environment of a session whose own folders are all under root."""
    env = dict(os.environ, **{SESSION_DIR: root})
    folders = {"HOME": "home", "XDG_CONFIG_HOME": "config", "XDG_DATA_HOME": "data",
               "XDG_CACHE_HOME": "cache", "XDG_STATE_HOME": "state"}
    for name, folder in folders.items():
        env[name] = os.path.join(root, folder)
        os.mkdir(env[name], 0o700)
    env["GSETTINGS_BACKEND"] = "memory"  # no settings daemon, no stored settings
    return env


class AccessibilityBus:
    """The accessibility bus that toolkits and screen readers meet on."""

    def __enter__(self):
        if not os.access(BUS_LAUNCHER, os.X_OK):
            raise Unavailable(f"{BUS_LAUNCHER} is missing (Debian package at-spi2-core)")
        # Its bus daemon and registry are of its process group, and end with it.
        self.process = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True, preexec_fn=die_with_parent)
        deadline = time.monotonic() + e2e.ANSWER_TIMEOUT_S
        while time.monotonic() < deadline:
            # Asked whether the name is taken, the session bus starts nothing:
            # asked for the address, it would start a bus launcher of its own.
            found = subprocess.run(["dbus-send", "--session", "--print-reply",
                                    "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                                   capture_output=True, text=True)
            if found.returncode == 0 and "boolean true" in found.stdout:
                return self
            if self.process.poll() is not None:
                break
            time.sleep(0.1)
        end_group(self.process)
        raise Unavailable("the accessibility bus did not start")

    def __exit__(self, *exc):
        end_group(self.process)
        return False


class PrivateSpeechd:
    """A speech-dispatcher of the run's own on a unix socket."""

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="a11y-speechd-")
        conf = os.path.join(self.folder, "conf")
        shutil.copytree("/etc/speech-dispatcher", conf)
        with open(os.path.join(conf, "speechd.conf"), "a") as settings:
            settings.write('\nAudioOutputMethod "alsa"\n')
        null = os.path.join(self.folder, "null.conf")
        with open(null, "w") as f:
            f.write("pcm.!default { type null }\n")
        os.mkdir(os.path.join(self.folder, "log"))
        self.socket = os.path.join(self.folder, "speechd.sock")
        self.log = os.path.join(self.folder, "log", "speech-dispatcher.log")
        env = dict(os.environ, ALSA_CONFIG_PATH=f"/usr/share/alsa/alsa.conf:{null}")
        self.process = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "600", "-C", conf, "-c", "unix_socket",
             "-S", self.socket, "-L", os.path.join(self.folder, "log"), "-l", "5",
             "-P", os.path.join(self.folder, "speechd.pid")],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=die_with_parent)  # its modules end with it
        deadline = time.monotonic() + e2e.ANSWER_TIMEOUT_S
        while not os.path.exists(self.socket):
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.__exit__()
                raise Unavailable("speech-dispatcher did not start")
            time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        end_group(self.process)
        shutil.rmtree(self.folder, ignore_errors=True)
        return False

    @property
    def address(self):
        return f"unix_socket:{self.socket}"

    def texts(self, client):
        """Every text the named client (its program name) has had spoken, in order."""
        return self._read(spoken_texts, client)

    def texts_since_cancel(self, client):
        """The texts the named client sent after it last cancelled its own
        speech: all of it that can still be heard."""
        return self._read(texts_since_cancel, client)

    def _read(self, parse, client):
        try:
            with open(self.log, errors="replace") as log:
                return parse(log, client)
        except FileNotFoundError:  # nothing logged yet
            return []


_DATA = re.compile(r"speechd:\s+(\d+):DATA:\|(.*)$")


def speech_events(lines, clients):
    """What the connections whose client name has one of `clients` as its
    program part sent, in a speech-dispatcher log (level 5), in the order
    received: (client, "text", text) for each text, (client, "cancel", None)
    where one cancels its own speech."""
    owner, receiving = {}, {}
    for line in lines:
        found = _DATA.search(line.rstrip("\n"))
        if not found:
            continue
        fd, data = found.groups()
        if fd in receiving:
            if data == ".":
                yield owner[fd], "text", "\n".join(receiving.pop(fd))
            else:
                receiving[fd].append(data[1:] if data.startswith("..") else data)
        elif data.upper().startswith("SET SELF CLIENT_NAME "):
            parts = data.split()[-1].split(":")
            if len(parts) > 1 and parts[1] in clients:
                owner[fd] = parts[1]
        elif fd in owner and data.upper() == "SPEAK":
            receiving[fd] = []
        elif fd in owner and data.upper() == "CANCEL SELF":
            yield owner[fd], "cancel", None


def spoken_texts(lines, client, on_cancel=None):
    """The texts in a speech-dispatcher log (level 5) sent by the connections
    whose client name has `client` as its program part; on_cancel(texts) is
    called where such a connection cancels its own speech."""
    texts = []
    for _, kind, text in speech_events(lines, (client,)):
        if kind == "text":
            texts.append(text)
        elif on_cancel:
            on_cancel(texts)
    return texts


def texts_since_cancel(lines, client):
    """The texts of spoken_texts after the client last cancelled its speech."""
    last_cancel = 0

    def cancelled(so_far):
        nonlocal last_cancel
        last_cancel = len(so_far)

    texts = spoken_texts(lines, client, cancelled)
    return texts[last_cancel:]


def plain(text):
    """A text without the speech markup (SSML) a screen reader may wrap it in."""
    return re.sub(r"\s+", " ", re.sub(r"<[^>]*>", "", text)).strip()


class Listening:
    """What the named clients (program names, "Orca") have had the private
    speech-dispatcher speak since the last mark(), as plain texts."""

    def __init__(self, speechd, *clients):
        self.speechd = speechd
        self.clients = clients
        self.mark()

    def mark(self):
        self.start = {client: len(self.speechd.texts(client)) for client in self.clients}

    def texts(self, client=None):
        return [plain(text) for name in ([client] if client else self.clients)
                for text in self.speechd.texts(name)[self.start[name]:]]

    def heard(self, words, client=None, timeout=e2e.ANSWER_TIMEOUT_S):
        """Waits until a text with these words comes; whether one did."""
        return e2e.wait_for(lambda: any(words in text for text in self.texts(client)), timeout)

    def settled(self, still_ms=1500, timeout=e2e.ANSWER_TIMEOUT_S):
        """The texts once none has come for still_ms (None when they never stop)."""
        seen, since = self.texts(), time.monotonic()
        deadline = since + timeout
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = self.texts()
            if now != seen:
                seen, since = now, time.monotonic()
            elif (time.monotonic() - since) * 1000 >= still_ms:
                return seen
        return None

    def after_keys(self, run, keys, words):
        """Presses the keys; what went wrong if no text with these words comes
        ("" when one does)."""
        self.mark()
        run.key(*keys)
        return "" if self.heard(words) else f"after {keys}, no {words!r}: {self.texts()}"

    def once_after_escape(self, run, words, program):
        """Escape closes a box or a panel, and the window takes the focus
        back; what went wrong unless the words are heard exactly once, when
        all is said ("" when they are)."""
        return self.once_after(lambda: run.key("Escape"), words, program)

    def once_after(self, action, words, program):
        """What went wrong unless, after the action, the words are heard
        exactly once when all is said ("" when they are)."""
        self.mark()
        action()
        if not self.heard(words):
            return f"{words!r} was never heard: {self.texts()}"
        said = self.settled()
        if said is None:
            return "speech never settled"
        carrying = [text for text in said if words in text]
        if len(carrying) == 1:
            return ""
        return (f"{words!r} was heard {len(carrying)} times: {program} said "
                f"{self.texts(program)}, Orca {self.texts('Orca')}")


class Orca:
    """The Orca screen reader, speaking through the private speech-dispatcher;
    ready once it has said that it is on. It is the session's own (through
    session_orca.py) unless `command` says otherwise."""

    def __init__(self, speechd, timeout=e2e.ANSWER_TIMEOUT_S, command=None, ready=True):
        self.speechd = speechd
        self.timeout = timeout
        self.command = command or session_orca.command()
        self.ready = ready  # False: entered as soon as it is started
        self.process = None
        self.started = None

    def __enter__(self):
        if not shutil.which("orca"):
            raise Unavailable("orca is not installed (Debian package orca)")
        self.home = tempfile.mkdtemp(prefix="a11y-orca-")
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"), GSETTINGS_BACKEND="memory",
                   SPEECHD_ADDRESS=self.speechd.address)
        self.log = os.path.join(self.home, "orca.log")
        said_before = len(self.speechd.texts("Orca"))
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(self.command, env=env, stdout=log,
                                            stderr=subprocess.STDOUT, start_new_session=True,
                                            preexec_fn=die_with_parent)
        self.started = time.monotonic()
        if not self.ready:
            return self
        deadline = time.monotonic() + self.timeout
        while time.monotonic() < deadline:
            said = self.speechd.texts("Orca")[said_before:]
            if any("Screen reader on" in plain(t) for t in said):
                return self
            if self.process.poll() is not None:
                break
            time.sleep(0.2)
        end_group(self.process)
        with open(self.log, errors="replace") as log:
            said = log.read()[-600:]
        shutil.rmtree(self.home, ignore_errors=True)
        raise Unavailable(f"Orca did not start within {self.timeout} s: {said}")

    def kill(self):
        """Ends Orca at once, as a crash does (its group is its own, its leader
        not yet reaped)."""
        os.killpg(self.process.pid, signal.SIGKILL)
        end_group(self.process)

    def __exit__(self, *exc):
        end_group(self.process)
        shutil.rmtree(self.home, ignore_errors=True)
        return False


def focus_listener_registered():
    """Whether the accessibility bus's registry lists a client listening for
    focus or caret moves (asked without starting anything)."""
    found = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                            "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                           capture_output=True, text=True)
    address = re.search(r'string "([^"]*)"', found.stdout)
    if found.returncode != 0 or not address:
        return False
    events = subprocess.run(["dbus-send", f"--bus={address.group(1)}", "--print-reply",
                             "--dest=org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                             "org.a11y.atspi.Registry.GetRegisteredEvents"],
                            capture_output=True, text=True)
    return events.returncode == 0 and re.search(
        r'"(object:state-?changed:focused|focus:|object:text-?caret-?moved)', events.stdout,
        re.IGNORECASE) is not None


def _start(desktop, part):
    """Enters one part of the desktop, or skips the test when it cannot start."""
    try:
        return desktop.enter_context(part)
    except Unavailable as reason:
        skip(str(reason))


@contextlib.contextmanager
def accessibility_bus():
    """The accessibility bus for the length of the block (or the test skipped)."""
    with contextlib.ExitStack() as desktop:
        _start(desktop, AccessibilityBus())
        yield


def switch_screen_reader(on):
    """Sets the accessibility bus's ScreenReaderEnabled, as a desktop's
    screen-reader switch does. The programs count a screen reader as running
    only while it is on and a client (Orca) listens for focus moves."""
    value = "true" if on else "false"
    done = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                           "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                           "string:org.a11y.Status", "string:ScreenReaderEnabled",
                           f"variant:boolean:{value}"], capture_output=True, text=True)
    if done.returncode != 0:
        raise Unavailable(f"the screen-reader switch cannot be set: {done.stderr.strip()}")


@contextlib.contextmanager
def screen_reader(switched_on=False):
    """The accessibility bus, a private speech-dispatcher and Orca for the
    length of the block; the test is skipped when one of them cannot start.
    switched_on: the desktop's screen-reader switch is on too."""
    with contextlib.ExitStack() as desktop:
        _start(desktop, AccessibilityBus())
        speechd = _start(desktop, PrivateSpeechd())
        _start(desktop, Orca(speechd))
        if switched_on:
            switch_screen_reader(True)
        yield speechd


class OtherWindow:
    """Another application's window, for Alt+Tab to go to: started by
    `command`, ready once a window titled OTHER_TITLE shows."""

    def __init__(self, command):
        self.command = command

    def __enter__(self):
        self.process = subprocess.Popen(self.command, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        check(e2e.wait_for(lambda: e2e.xdotool("search", "--onlyvisible", "--name",
                                               f"^{OTHER_TITLE}$")[1] != ""),
              "the other window never showed")
        return self

    def __exit__(self, *exc):
        end_group(self.process)
        return False


@contextlib.contextmanager
def program_under_orca(folder, program, *others):
    """openbox, Orca with the screen-reader switch on (listening for focus
    moves), the other parts given (context managers, such as a window of
    another program), then the program copied into `folder` (which has a
    "runtime" folder), for the length of the block: (run, speechd). The
    test is skipped when a part cannot start here."""
    with contextlib.ExitStack() as desktop:
        try:
            desktop.enter_context(own_desktop.WindowManager(folder))
        except own_desktop.Unavailable as reason:
            skip(str(reason))
        speechd = desktop.enter_context(screen_reader(switched_on=True))
        check(e2e.wait_for(focus_listener_registered), "Orca never listened for focus events")
        for other in others:
            desktop.enter_context(other)
        env = dict(program_env(speechd), XDG_RUNTIME_DIR=os.path.join(folder, "runtime"))
        yield desktop.enter_context(e2e.ProgramRun(os.path.join(folder, program), env=env)), speechd


def program_env(speechd):
    """A program's environment: its accessibility bridge always on, its screen
    reader texts going to the private speech-dispatcher."""
    return {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "SPEECHD_ADDRESS": speechd.address}
