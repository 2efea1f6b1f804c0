#!/usr/bin/python3
"""What a screen-reader user's desktop has, for end-to-end runs: a D-Bus session
of the run's own, the accessibility bus, a private speech-dispatcher speaking
into ALSA's null device and logging every text it receives, and the Orca
screen reader speaking through it.

    import a11y, e2e
    a11y.ensure_session()                   # Xvfb, then a D-Bus session of its own
    with a11y.screen_reader() as speechd:   # skips the test when Orca cannot start
        with e2e.ProgramRun(..., env=a11y.program_env(speechd)) as run:
            ...
        speechd.texts("velloq")             # what the program had spoken, in order

A test that cannot run here (no Orca) exits with SKIP_CODE, which CTest reports
as skipped; AccessibilityBus, PrivateSpeechd and Orca are also there one by one.
"""

import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import e2e

IN_SESSION = "A11Y_IN_SESSION"
SKIP_CODE = 77
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Unavailable(Exception):
    """A part of the desktop could not start on this machine."""


def skip(reason):
    print(f"SKIPPED: {reason}", flush=True)
    sys.exit(SKIP_CODE)


def ensure_session():
    """Runs the calling script again under its own Xvfb and then its own D-Bus
    session bus, so the accessibility bus and Orca never meet the user's."""
    e2e.ensure_xvfb()
    if os.environ.get(IN_SESSION) == "1":
        return
    if not shutil.which("dbus-run-session"):
        skip("dbus-run-session is missing (Debian package dbus-daemon)")
    env = dict(os.environ, **{IN_SESSION: "1"})
    os.execvpe("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv], env)


def stop(process, timeout=5):
    if process and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class AccessibilityBus:
    """The accessibility bus that toolkits and screen readers meet on."""

    def __enter__(self):
        if not os.access(BUS_LAUNCHER, os.X_OK):
            raise Unavailable(f"{BUS_LAUNCHER} is missing (Debian package at-spi2-core)")
        self.process = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            found = subprocess.run(["dbus-send", "--session", "--print-reply",
                                    "--dest=org.a11y.Bus", "/org/a11y/bus",
                                    "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
            if found.returncode == 0:
                return self
            time.sleep(0.1)
        stop(self.process)
        raise Unavailable("the accessibility bus did not start")

    def __exit__(self, *exc):
        stop(self.process)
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
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 15
        while not os.path.exists(self.socket):
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.__exit__()
                raise Unavailable("speech-dispatcher did not start")
            time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        stop(self.process)
        shutil.rmtree(self.folder, ignore_errors=True)
        return False

    @property
    def address(self):
        return f"unix_socket:{self.socket}"

    def texts(self, client):
        """Every text the named client (its program name) has had spoken, in order."""
        with open(self.log, errors="replace") as log:
            return spoken_texts(log, client)


_DATA = re.compile(r"speechd:\s+(\d+):DATA:\|(.*)$")


def spoken_texts(lines, client):
    """The texts in a speech-dispatcher log (level 5) sent by the connections
    whose client name has `client` as its program part."""
    ours, receiving, texts = set(), {}, []
    for line in lines:
        found = _DATA.search(line.rstrip("\n"))
        if not found:
            continue
        fd, data = found.groups()
        if fd in receiving:
            if data == ".":
                texts.append("\n".join(receiving.pop(fd)))
            else:
                receiving[fd].append(data[1:] if data.startswith("..") else data)
        elif data.upper().startswith("SET SELF CLIENT_NAME "):
            parts = data.split()[-1].split(":")
            if len(parts) > 1 and parts[1] == client:
                ours.add(fd)
        elif fd in ours and data.upper() == "SPEAK":
            receiving[fd] = []
    return texts


def plain(text):
    """A text without the speech markup (SSML) a screen reader may wrap it in."""
    return re.sub(r"\s+", " ", re.sub(r"<[^>]*>", "", text)).strip()


class Orca:
    """The Orca screen reader, speaking through the private speech-dispatcher;
    ready once it has said that it is on."""

    def __init__(self, speechd, timeout=30):
        self.speechd = speechd
        self.timeout = timeout
        self.process = None

    def __enter__(self):
        if not shutil.which("orca"):
            raise Unavailable("orca is not installed (Debian package orca)")
        self.home = tempfile.mkdtemp(prefix="a11y-orca-")
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"), GSETTINGS_BACKEND="memory",
                   SPEECHD_ADDRESS=self.speechd.address)
        self.log = os.path.join(self.home, "orca.log")
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(["orca", "--replace"], env=env, stdout=log,
                                            stderr=subprocess.STDOUT)
        deadline = time.monotonic() + self.timeout
        while time.monotonic() < deadline:
            if any("Screen reader on" in plain(t) for t in self.speechd.texts("Orca")):
                return self
            if self.process.poll() is not None:
                break
            time.sleep(0.2)
        self.__exit__()
        with open(self.log, errors="replace") as log:
            raise Unavailable(f"Orca did not start within {self.timeout} s: {log.read()[-600:]}")

    def __exit__(self, *exc):
        stop(self.process)
        shutil.rmtree(self.home, ignore_errors=True)
        return False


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


@contextlib.contextmanager
def screen_reader():
    """The accessibility bus, a private speech-dispatcher and Orca for the
    length of the block; the test is skipped when one of them cannot start."""
    with contextlib.ExitStack() as desktop:
        _start(desktop, AccessibilityBus())
        speechd = _start(desktop, PrivateSpeechd())
        _start(desktop, Orca(speechd))
        yield speechd


def program_env(speechd):
    """A program's environment: its accessibility bridge always on, its screen
    reader texts going to the private speech-dispatcher."""
    return {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "SPEECHD_ADDRESS": speechd.address}
