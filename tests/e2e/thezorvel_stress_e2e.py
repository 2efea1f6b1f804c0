#!/usr/bin/python3
"""TheZorvel kept busy by real keys: bursts of random keys (0 to 40 ms apart,
now and then one held down long enough to repeat) while previews cross-fade
and the built-in voice speaks, over several short runs. After every burst the
program must still answer: Tab changes the speech engine and progress2.ini
shows the new one, and in the caption's speech mode a new selection's name
reaches the caption through the 10 ms timer's fade-in. A program that stops
answering has every thread's backtrace (gdb) printed before the test fails.

Runs on a desktop of its own (e2e.ensure_xvfb: an Xvfb, a D-Bus session and
a runtime folder, none of the user's bus, accessibility bus or speech
addresses) with a speech-dispatcher of its own, so nothing else on the
machine hears or sees it. Knobs for a longer hunt:
ZORVEL_STRESS_RUNS, ZORVEL_STRESS_BURSTS, ZORVEL_STRESS_SEED and
ZORVEL_STRESS_AUDIO (SDL's "disk" or "dummy" driver)."""

import ctypes
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

import a11y
import e2e

PROGRAM = "thezorvel"
THEME = os.path.join(os.environ.get("E2E_BUILD_DIR", ""), "tests", "thezorvel", "fixtures",
                     "tone.mp3")  # two seconds of 440 Hz

RUNS = int(os.environ.get("ZORVEL_STRESS_RUNS", "10"))
BURSTS = int(os.environ.get("ZORVEL_STRESS_BURSTS", "8"))
SEED = int(os.environ.get("ZORVEL_STRESS_SEED", str(int(time.time()))))
AUDIO = os.environ.get("ZORVEL_STRESS_AUDIO", "disk")
# A loaded machine may take a while over one Tab; a hung program never answers.
ANSWER_S = e2e.ANSWER_TIMEOUT_S

# Keys that move through the shelves and speak, change the rate or the engine;
# none opens the editor, launches, minimises or ends the program.
KEYS = ["Right", "Left", "Home", "End", "Up", "Down", "1", "2", "3", "a", "b", "r", "shift+b",
        "ctrl+Home", "ctrl+End", "Prior", "Next", "Tab"]
HELD = ["Right", "Left", "Down", "Up", "Next", "Tab"]

ENTRIES = [("Blaster", 1, "music/theme.mp3"), ("Racer", 1, ""), ("Bricks", 1, "music/theme.mp3"),
           ("Arrows", 2, "music/theme.mp3"), ("Rally", 2, ""), ("Boulder", 3, "music/theme.mp3")]
SHELF_ONE = {name for name, shelf, _ in ENTRIES if shelf == 1}


def entry(name, shelf, mp3):
    return [name, "/bin/true", "", mp3, "", f" {shelf} ", "", "", " 1 ", " 0 "]


def prepare(folder):
    e2e.copy_program(PROGRAM, folder)
    os.mkdir(os.path.join(folder, "music"))
    shutil.copy2(THEME, os.path.join(folder, "music", "theme.mp3"))
    os.mkdir(os.path.join(folder, "runtime"), 0o700)
    lines = [f" {len(ENTRIES)} "] + [line for e in ENTRIES for line in entry(*e)]
    with open(os.path.join(folder, "shelf.ini"), "wb") as shelf:
        shelf.write("".join(line + "\r\n" for line in lines).encode())
    with open(os.path.join(folder, "progress2.ini"), "wb") as progress:
        progress.write(b" 0 \r\n 2 \r\n\r\n")  # the built-in voice


def progress_text(folder):
    """progress2.ini as it stands: the speech engine, the rate and a spare value."""
    try:
        with open(os.path.join(folder, "progress2.ini"), "rb") as progress:
            return progress.read()
    except FileNotFoundError:
        return b""


def error_log(folder):
    try:
        with open(os.path.join(folder, "debuglog.txt"), errors="replace") as log:
            return log.read()
    except FileNotFoundError:
        return "(none)"


def recent_sound(run):
    """How loud the program's last two seconds were (disk driver only)."""
    if AUDIO != "disk" or not os.path.exists(run.audio_file):
        return "no audio file"
    end_ms = os.path.getsize(run.audio_file) / run.fmt.frame_bytes * 1000 / run.fmt.rate
    return f"peak of the last 2 s of audio: {e2e.peak_between(run.audio_file, end_ms - 2000, end_ms):.3f}"


def keys_down():
    """The keys the X server holds down: a key left down changes every later key."""
    try:
        x11 = ctypes.CDLL("libX11.so.6")
    except OSError:
        return "(libX11 is missing)"
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XQueryKeymap.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    x11.XkbKeycodeToKeysym.restype = ctypes.c_ulong
    x11.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
    x11.XKeysymToString.restype = ctypes.c_char_p
    x11.XKeysymToString.argtypes = [ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        return "(the X server does not answer)"
    keymap = ctypes.create_string_buffer(32)
    x11.XQueryKeymap(display, keymap)
    down = [code for code in range(8, 256) if keymap.raw[code // 8] >> (code % 8) & 1]
    names = [(x11.XKeysymToString(x11.XkbKeycodeToKeysym(display, code, 0, 0)) or b"?").decode()
             for code in down]
    x11.XCloseDisplay(display)
    return ", ".join(names) or "none"


def x_focus(run):
    """Where the X server sends the keys: a program whose window lost the focus
    hears nothing, without hanging."""
    focused = e2e.xdotool("getwindowfocus")[1]
    return f"X focus on {focused}, the program's window is {run.window}"


def backtraces(pid):
    """Every thread's stack of a running program, as gdb sees it."""
    if not shutil.which("gdb"):
        return "(gdb is missing: no backtraces)"
    done = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "set pagination off",
                           "-ex", "thread apply all bt"],
                          capture_output=True, text=True, timeout=120)
    return done.stdout + done.stderr


def thread_states(pid):
    states = []
    for tid in sorted(os.listdir(f"/proc/{pid}/task"), key=int):
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)
            with open(f"/proc/{pid}/task/{tid}/comm") as comm:
                name = comm.read().strip()
            with open(f"/proc/{pid}/task/{tid}/wchan") as wchan:
                waits = wchan.read().strip()
        except OSError:
            continue
        states.append(f"{tid} {name}: {fields[1].split()[0]} {waits}")
    return "\n".join(states)


class Hung(Exception):
    pass


def answers_tab(run, folder):
    """Tab changes the engine and the file shows it. A Tab typed while the
    program types its own Ctrl+Shift+T is ignored by design, so it is typed
    again after a while; a hung program answers none of them."""
    before = progress_text(folder)
    start = time.monotonic()
    deadline = start + ANSWER_S
    while time.monotonic() < deadline:
        if time.monotonic() > start + 1:
            print(f"Tab typed again; progress2.ini read {before!r}", flush=True)
        run.key("Tab")
        retry = time.monotonic() + 2
        while time.monotonic() < min(retry, deadline):
            if progress_text(folder) != before:
                return time.monotonic() - start
            if run.process.poll() is not None:
                raise Hung(f"the program ended with {run.process.returncode}")
            time.sleep(0.05)
    raise Hung(f"Tab changed nothing in {ANSWER_S} s (progress2.ini {before!r})")


def caption(run):
    return e2e.xdotool("getwindowname", run.window)[1]


def fades_and_speaks(run, folder):
    """In the caption's speech mode, the key 1 selects another entry of shelf 1,
    whose name the 10 ms timer's fade-in puts into the caption: the timer and
    its fades still run."""
    if progress_text(folder)[:3] != b" 1 ":
        return False
    start = time.monotonic()
    run.key("1")
    while caption(run) not in SHELF_ONE:
        # A Tab still on its way (one typed again, or the repeats of a held
        # one) changes the engine under the check, which then proves nothing.
        if progress_text(folder)[:3] != b" 1 ":
            return False
        if time.monotonic() > start + ANSWER_S:
            raise Hung(f"no name in the caption {ANSWER_S} s after the key 1 (it reads "
                       f"{caption(run)!r}; progress2.ini {progress_text(folder)!r})")
        time.sleep(0.05)
    return True


def burst(run, rng):
    """Types a burst of keys; returns them, a held key marked "held"."""
    typed = []
    for _ in range(rng.randint(1, 8)):
        if rng.random() < 0.1:
            key = rng.choice(HELD)
            # One xdotool for the whole hold: the X server lets go of the
            # keys a client holds when that client leaves.
            hold = f"{rng.uniform(0.3, 0.8):.2f}"  # past the server's repeat delay
            e2e.xdotool("keydown", key, "sleep", hold, "keyup", key)
            typed.append(f"held {key}")
        else:
            key = rng.choice(KEYS)
            run.key(key, delay_ms=0)
            typed.append(key)
        time.sleep(rng.uniform(0, 0.04))
    return typed


def one_run(number, rng, speechd):
    folder = tempfile.mkdtemp(prefix="thezorvel-stress-e2e-")
    try:
        prepare(folder)
        env = {"XDG_RUNTIME_DIR": os.path.join(folder, "runtime"), "SDL_AUDIODRIVER": AUDIO}
        if speechd:
            env["SPEECHD_ADDRESS"] = speechd.address
        with e2e.ProgramRun(os.path.join(folder, PROGRAM), env=env) as run:
            run.wait_for_window()
            try:
                typed = []
                answers_tab(run, folder)  # start-up is over
                slowest = 0.0
                fades = 0
                for _ in range(BURSTS):
                    typed = burst(run, rng)
                    slowest = max(slowest, answers_tab(run, folder))
                    fades += fades_and_speaks(run, folder)
            except Hung as why:
                print(f"FAILED: run {number} (seed {SEED}): {why}\n"
                      f"the last burst: {' '.join(typed)}\n{x_focus(run)}\n"
                      f"keys down: {keys_down()}\n{recent_sound(run)}\n"
                      f"threads:\n{thread_states(run.process.pid)}\n"
                      f"{backtraces(run.process.pid)}\n"
                      f"program output:\n{run.output()}\n"
                      f"debuglog.txt:\n{error_log(folder)}", flush=True)
                return False
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"run {number}: the slowest answer took {slowest:.2f} s; {fades} names faded in",
          flush=True)
    return True


def main():
    e2e.ensure_xvfb()
    rng = random.Random(SEED)
    with speech_dispatcher() as speechd:
        for number in range(1, RUNS + 1):
            if not one_run(number, rng, speechd):
                return 1
    print(f"passed: {RUNS} runs of {BURSTS} bursts (seed {SEED}); "
          f"speech-dispatcher {'running' if speechd else 'missing'}", flush=True)
    return 0


class speech_dispatcher:
    """A private speech-dispatcher when one can start here, else None: the
    program must answer either way."""

    def __enter__(self):
        self.daemon = a11y.PrivateSpeechd()
        try:
            return self.daemon.__enter__()
        except a11y.Unavailable:
            self.daemon = None
            return None

    def __exit__(self, *exc):
        if self.daemon:
            self.daemon.__exit__(*exc)
        return False


if __name__ == "__main__":
    sys.exit(main())
