#!/usr/bin/python3
"""End-to-end runs of a real program: started under Xvfb with SDL's disk audio
driver writing everything it plays to a raw file, driven by xdotool keys and
pointer moves, its audio measured afterwards.

As a library:

    import e2e
    e2e.ensure_xvfb()                       # re-runs this script on a desktop of its own
    with e2e.ProgramRun(e2e.program_path("turvane")) as run:
        run.wait_for_window()
        run.sleep(2000)
        run.key("Down", "Return")
        run.sleep(1000)
    sound = run.measure()                   # or e2e.measure(path)
    assert not sound.silent

Tests check what is heard and in what order, never how soon: a loaded
machine delays everything. audio_ms() marks where in the audio a step falls,
and wait_for_sound() and wait_for_quiet() wait (at most a generous
ANSWER_TIMEOUT_S) for the program's answer to be written.

As a command:

    e2e.py measure FILE [--rate 22050 --channels 2 --format s16]
    e2e.py run PROGRAM [ARGS...] --step "sleep 2000" --step "key Down Return" [--expect sound]

A step is "sleep MS", "key K...", "keydown K", "keyup K", "type TEXT",
"mousemove X Y" or "click BUTTON" (xdotool's key and button names), or
"await sound" or "await quiet": until sound is heard after the last input, or
has been heard and has ended.
"""

import argparse
import array
import dataclasses
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import weakref

import own_desktop

UNDER_XVFB = own_desktop.UNDER_XVFB
SCREEN = own_desktop.SCREEN


# ---- measuring the audio file -------------------------------------------------

@dataclasses.dataclass(frozen=True)
class AudioFormat:
    """How the program's device writes: the programs open S16 stereo at 22050 Hz."""
    rate: int = 22050
    channels: int = 2
    sample: str = "s16"  # "s16" (signed 16-bit, native order) or "f32"

    @property
    def frame_bytes(self):
        return self.channels * (2 if self.sample == "s16" else 4)


@dataclasses.dataclass(frozen=True)
class Measurement:
    duration_ms: float  # length of the whole file
    silent: bool  # nothing reaches the threshold
    start_ms: float | None  # first frame at or above the threshold
    end_ms: float | None  # just after the last such frame
    peak: float  # loudest sample, 0..1 of full scale
    segments: list  # [(start_ms, end_ms)] of sound, gaps shorter than min_gap_ms joined

    def to_dict(self):
        return dataclasses.asdict(self)


def frame_levels(data, fmt=AudioFormat()):
    """The loudest channel of every frame, 0..1 of full scale."""
    usable = len(data) - len(data) % fmt.frame_bytes
    if fmt.sample == "s16":
        samples = array.array("h")
        samples.frombytes(data[:usable])
        scale = 32768.0
    elif fmt.sample == "f32":
        samples = array.array("f")
        samples.frombytes(data[:usable])
        scale = 1.0
    else:
        raise ValueError(f"unknown sample format {fmt.sample!r}")
    channels = [samples[k::fmt.channels] for k in range(fmt.channels)]
    return [max(map(abs, frame)) / scale for frame in zip(*channels)]


def measure(path, fmt=AudioFormat(), threshold=0.01, min_gap_ms=100):
    """Where sound is in a raw audio file. threshold is a fraction of full scale
    (0.01 is -40 dB); quieter stretches count as silence."""
    with open(path, "rb") as raw:
        levels = frame_levels(raw.read(), fmt)
    ms_per_frame = 1000.0 / fmt.rate
    loud = [i for i, level in enumerate(levels) if level >= threshold]
    segments = []
    max_gap = min_gap_ms / ms_per_frame
    for i in loud:
        if segments and i - segments[-1][1] <= max_gap:
            segments[-1][1] = i + 1
        else:
            segments.append([i, i + 1])
    return Measurement(
        duration_ms=len(levels) * ms_per_frame,
        silent=not loud,
        start_ms=loud[0] * ms_per_frame if loud else None,
        end_ms=(loud[-1] + 1) * ms_per_frame if loud else None,
        peak=max(levels, default=0.0),
        segments=[(a * ms_per_frame, b * ms_per_frame) for a, b in segments])


def peak_between(path, start_ms, end_ms, fmt=AudioFormat()):
    """The loudest frame of a raw audio file between two times, 0..1 of full scale."""
    first = int(start_ms * fmt.rate / 1000)
    last = int(end_ms * fmt.rate / 1000)
    with open(path, "rb") as raw:
        raw.seek(first * fmt.frame_bytes)
        data = raw.read(max(0, last - first) * fmt.frame_bytes)
    return max(frame_levels(data, fmt), default=0.0)


# ---- the X server ------------------------------------------------------------------

def ensure_xvfb(screen=SCREEN):
    """Runs the calling script again on a desktop of its own (an Xvfb, a D-Bus
    session and a runtime folder) unless it already is; keys, windows and
    speech then never touch the user's desktop."""
    if os.environ.get(UNDER_XVFB) == "1":
        own_desktop.exit_on_sigterm()
        return
    try:
        sys.exit(own_desktop.run_on_own_desktop([sys.executable, *sys.argv], screen))
    except own_desktop.Unavailable as reason:
        sys.exit(f"e2e: {reason}")


# How long a test waits for a program's answer before calling it lost. A
# loaded machine only delays answers, so this is no measure of speed: it only
# keeps a program that never answers from hanging the test.
ANSWER_TIMEOUT_S = 60


def wait_for(condition, timeout=ANSWER_TIMEOUT_S):
    """Polls condition until it holds (True) or timeout seconds pass (False):
    a real program answers on its own time."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def xdotool(*args, timeout=10):
    done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                          timeout=timeout)
    return done.returncode, done.stdout.strip()


def program_path(name):
    """A program in the build folder (E2E_BUILD_DIR, set by CTest): <build>/<name>/<name>."""
    build = os.environ.get("E2E_BUILD_DIR") or os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "build")
    return os.path.join(build, name, name)


# ---- running a program --------------------------------------------------------------

class ProgramRun:
    """One run of a program with its audio going to a file. Use it as a context
    manager: leaving it ends the program (if it has not ended by itself)."""

    def __init__(self, program, args=(), cwd=None, audio_file=None, env=None,
                 fmt=AudioFormat()):
        if not os.access(program, os.X_OK):
            raise FileNotFoundError(f"e2e: no program at {program}")
        self.program = os.path.abspath(program)
        self.args = list(args)
        self.cwd = cwd or os.path.dirname(self.program)
        self.fmt = fmt
        scratch = tempfile.mkdtemp(prefix="e2e-")
        weakref.finalize(self, shutil.rmtree, scratch, ignore_errors=True)  # gone with the run
        self.audio_file = audio_file or os.path.join(scratch, "audio.raw")
        # Texts of a screen-reader mode go to speech-dispatcher, which the
        # programs start at the user's socket when none answers there: a run
        # talks to no daemon of the user's unless the test names one.
        self.no_speechd = "unix_socket:" + os.path.join(scratch, "no-speechd.sock")
        self.log_file = os.path.join(scratch, "output.log")
        self.extra_env = env or {}
        self.process = None
        self.window = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        # Never on the user's own display, bus or screen reader: keys typed
        # there would reach the user's windows.
        if os.environ.get(UNDER_XVFB) != "1" or not os.environ.get("DISPLAY"):
            raise RuntimeError("e2e: not on a desktop of its own; call ensure_xvfb() first")
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.audio_file,
                   SPEECHD_ADDRESS=self.no_speechd)
        env.update(self.extra_env)  # a run may choose another audio driver or daemon
        for name in [name for name, value in env.items() if value is None]:
            del env[name]  # None leaves the name unset (the default speech address, say)
        env.pop("QT_QPA_PLATFORM", None)  # the real window, on the X server
        with open(self.log_file, "wb") as log:
            self.process = subprocess.Popen([self.program, *self.args], cwd=self.cwd, env=env,
                                            stdout=log, stderr=subprocess.STDOUT,
                                            start_new_session=True)

    def wait_for_window(self, timeout=ANSWER_TIMEOUT_S):
        """Waits until the program shows a window, then gives it the keyboard focus
        (there is no window manager to do it)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"e2e: program ended with {self.process.returncode} before "
                                   f"showing a window:\n{self.output()}")
            rc, found = xdotool("search", "--onlyvisible", "--pid", self.process.pid)
            if rc == 0 and found:
                self.window = found.split()[0]
                self.focus()
                return self.window
            time.sleep(0.05)
        raise TimeoutError(f"e2e: no window within {timeout} s:\n{self.output()}")

    def focus(self, timeout=5):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            xdotool("windowfocus", self.window)
            if xdotool("getwindowfocus")[1] == self.window:
                return
            time.sleep(0.05)
        raise TimeoutError(f"e2e: window {self.window} does not take the focus")

    # Input goes through XTest to the focused window, as a real keyboard's would.
    def key(self, *keys, delay_ms=50):
        xdotool("key", "--delay", delay_ms, *keys)

    def keydown(self, key):
        xdotool("keydown", key)

    def keyup(self, key):
        xdotool("keyup", key)

    @staticmethod
    def hold(key, ms):
        """Holds a key down for ms while the caller goes on (moves the mouse, say),
        with the server's auto-repeat as a player's held key has it; wait() on the
        result lets it go. One xdotool does both halves: the X server counts a
        client's keys as up once that client leaves, so keydown and keyup as two
        commands never hold the key as the server sees it."""
        return subprocess.Popen(["xdotool", "keydown", key, "sleep", f"{ms / 1000:.3f}",
                                 "keyup", key])

    def type(self, text, delay_ms=50):
        xdotool("type", "--delay", delay_ms, "--", text)

    def mousemove(self, x, y):
        xdotool("mousemove", x, y)

    def click(self, button=1):
        xdotool("click", button)

    @staticmethod
    def sleep(ms):
        time.sleep(ms / 1000)

    def wait(self, timeout=10):
        """Waits for the program to end by itself; returns its exit code."""
        return self.process.wait(timeout=timeout)

    def stop(self, timeout=5):
        """Ends the program with SIGTERM. Its audio file may then miss the last
        buffered write (about 50 ms); a program that ends by its own key does not."""
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    # ---- the audio as it is written: what is heard, and in what order ----

    def audio_ms(self):
        """How far the sound device has written, in ms of audio: whatever the
        program plays for something done from now on lies after this point."""
        try:
            size = os.path.getsize(self.audio_file)
        except FileNotFoundError:
            return 0.0
        return size // self.fmt.frame_bytes * 1000 / self.fmt.rate

    def wait_for_sound(self, after_ms=0, timeout=ANSWER_TIMEOUT_S, threshold=0.01):
        """Waits until sound is heard after after_ms of audio (a point audio_ms
        gave); returns where it starts."""
        return self._watch_audio(after_ms, lambda first, last, end: first is not None,
                                 timeout, threshold, "no sound")[0]

    def wait_for_quiet(self, after_ms=0, quiet_ms=500, heard_at_ms=None,
                       timeout=ANSWER_TIMEOUT_S, threshold=0.01):
        """Waits until sound has been heard after after_ms (and still at
        heard_at_ms, when given) and then none for quiet_ms of audio; returns
        where that sound ended."""
        def enough(first, last, end):
            return (first is not None and (heard_at_ms is None or last > heard_at_ms) and
                    end - last >= quiet_ms)

        return self._watch_audio(after_ms, enough, timeout, threshold,
                                 f"no sound followed by {quiet_ms} ms of quiet")[1]

    def _watch_audio(self, after_ms, enough, timeout, threshold, missing):
        """Reads the audio file as it grows from after_ms until enough(first,
        last, end) holds: the start of the first sound, the end of the last
        and the end of what is written so far, in ms (None before a sound)."""
        frame = self.fmt.frame_bytes
        ms_per_frame = 1000.0 / self.fmt.rate
        next_frame = round(after_ms / ms_per_frame)
        first = last = None
        deadline = time.monotonic() + timeout
        while True:
            ended = self.process.poll() is not None  # then what it wrote is all there is
            if os.path.exists(self.audio_file):
                with open(self.audio_file, "rb") as raw:
                    raw.seek(next_frame * frame)
                    data = raw.read()
                levels = frame_levels(data, self.fmt)
                for i, level in enumerate(levels):
                    if level >= threshold:
                        at = (next_frame + i) * ms_per_frame
                        first = at if first is None else first
                        last = at + ms_per_frame
                next_frame += len(levels)
            if enough(first, last, next_frame * ms_per_frame):
                return first, last
            if ended or time.monotonic() > deadline:
                raise TimeoutError(f"e2e: {missing} after {after_ms:.0f} ms of audio "
                                   f"(written: {next_frame * ms_per_frame:.0f} ms):\n"
                                   f"{self.output()}")
            time.sleep(0.05)

    def output(self):
        with open(self.log_file, errors="replace") as log:
            return log.read()

    def measure(self, **options):
        if not os.path.exists(self.audio_file):
            raise RuntimeError(f"e2e: the program wrote no audio file:\n{self.output()}")
        return measure(self.audio_file, self.fmt, **options)


def copy_program(name, folder):
    """Lays the built program `name` and its sounds into `folder`, its
    program folder for the run."""
    shutil.copy2(program_path(name), folder)
    built = os.path.dirname(program_path(name))
    shutil.copytree(os.path.join(built, "sounds"), os.path.join(folder, "sounds"))


def run_steps(run, steps):
    input_ms = 0  # where in the audio the last input fell
    for step in steps:
        verb, _, rest = step.partition(" ")
        words = rest.split()
        if verb not in ("sleep", "await"):
            input_ms = run.audio_ms()
        if verb == "await" and rest == "sound":
            run.wait_for_sound(input_ms)
        elif verb == "await" and rest == "quiet":
            run.wait_for_quiet(input_ms)
        elif verb == "sleep":
            run.sleep(float(rest))
        elif verb == "key":
            run.key(*words)
        elif verb in ("keydown", "keyup", "click"):
            getattr(run, verb)(*words)
        elif verb == "type":
            run.type(rest)
        elif verb == "mousemove":
            run.mousemove(*words)
        else:
            raise ValueError(f"e2e: unknown step {step!r}")


# ---- what a running program costs -----------------------------------------------------

@dataclasses.dataclass(frozen=True)
class ThreadUse:
    """What one thread has used so far: CPU time (the scheduler's own count,
    in seconds) and how often it went to sleep of its own accord, which for an
    event loop is how often it woke; neither grows with the machine's load."""
    name: str
    cpu_s: float
    sleeps: int


def thread_use(pid):
    """{thread id: ThreadUse} of every thread of a running process; the main
    thread's id is the pid."""
    use = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        folder = f"/proc/{pid}/task/{tid}"
        try:
            with open(f"{folder}/comm") as comm:
                name = comm.read().strip()
            with open(f"{folder}/schedstat") as schedstat:
                cpu_ns = int(schedstat.read().split()[0])
            with open(f"{folder}/status") as status:
                sleeps = next(int(line.split()[1]) for line in status
                              if line.startswith("voluntary_ctxt_switches:"))
        except FileNotFoundError:  # the thread ended meanwhile
            continue
        use[int(tid)] = ThreadUse(name, cpu_ns / 1e9, sleeps)
    return use


def use_between(before, after):
    """{thread id: ThreadUse} of what each thread alive at both times used between them
    (a thread started meanwhile counts from its start)."""
    none = ThreadUse("", 0.0, 0)
    return {tid: ThreadUse(u.name, u.cpu_s - before.get(tid, none).cpu_s,
                           u.sleeps - before.get(tid, none).sleeps)
            for tid, u in after.items()}


# ---- command line --------------------------------------------------------------------

def format_options(parser):
    parser.add_argument("--rate", type=int, default=22050)
    parser.add_argument("--channels", type=int, default=2)
    parser.add_argument("--format", choices=("s16", "f32"), default="s16")
    parser.add_argument("--threshold", type=float, default=0.01)
    parser.add_argument("--min-gap-ms", type=float, default=100)


def main(argv=None):
    parser = argparse.ArgumentParser(description="End-to-end runs and audio measurement.")
    commands = parser.add_subparsers(dest="command", required=True)
    measure_cmd = commands.add_parser("measure", help="measure a raw audio file")
    measure_cmd.add_argument("file")
    format_options(measure_cmd)
    run_cmd = commands.add_parser("run", help="run a program under Xvfb and measure its audio")
    run_cmd.add_argument("program")
    run_cmd.add_argument("args", nargs="*")
    run_cmd.add_argument("--cwd")
    run_cmd.add_argument("--audio", help="keep the audio in this file")
    run_cmd.add_argument("--step", action="append", default=[])
    run_cmd.add_argument("--expect", choices=("sound", "silence"))
    format_options(run_cmd)
    options = parser.parse_args(argv)
    fmt = AudioFormat(options.rate, options.channels, options.format)
    levels = dict(threshold=options.threshold, min_gap_ms=options.min_gap_ms)

    if options.command == "measure":
        print(json.dumps(measure(options.file, fmt, **levels).to_dict()))
        return 0
    ensure_xvfb()
    with ProgramRun(options.program, options.args, options.cwd, options.audio, fmt=fmt) as run:
        run.wait_for_window()
        run_steps(run, options.step)
    result = run.measure(**levels)
    print(json.dumps(result.to_dict()))
    if options.expect and result.silent != (options.expect == "silence"):
        print(f"e2e: expected {options.expect}; program output:\n{run.output()}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
