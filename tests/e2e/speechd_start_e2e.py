#!/usr/bin/python3
"""Velloq and TheZorvel for real with the real speech-dispatcher, reached at the
default socket of a home, runtime folder and configuration of the test's own
(the developer's daemon is never looked at). The daemon logs every text it
receives and speaks into ALSA's null device; a launcher first on PATH counts
its starts and then is slow, refuses, fails or hangs, as players meet it. A
reader that cannot be had must be heard through the program's own voice."""

import contextlib
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import unittest

import e2e
from velloq_e2e import program_folder as velloq_folder

GREETING = "Welcome to Velloq, rough beta version 1.3b, by Brelin.  Main menu."
REAL_DAEMON = "/usr/bin/speech-dispatcher"
# What arrives is checked, not how fast: a loaded machine takes seconds.
ARRIVAL_S = 30
# The programs' own wait for a daemon being started.
START_TIMEOUT_S = 15


def read(path):
    try:
        with open(path, errors="replace", newline="") as f:
            return f.read()
    except FileNotFoundError:
        return ""


class SpeechdHome:
    """A home, runtime folder (0700) and speech-dispatcher configuration of the
    test's own; env() is what a program needs to find the daemon there."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="speechd-e2e-")
        self.runtime = self.path("runtime")
        os.mkdir(self.runtime, 0o700)
        self.config = self.path(".config", "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", self.config)
        os.mkdir(self.path("log"))
        os.mkdir(self.path("bin"))
        with open(self.path("null.conf"), "w") as null:
            null.write("pcm.!default { type null }\n")
        # Every command logged where the test reads it, spoken into nothing.
        self.append_conf(f'\nAudioOutputMethod "alsa"\nLogLevel 5\nLogDir "{self.path("log")}"\n')
        self.launcher_does(f'exec {REAL_DAEMON} "$@"')

    def path(self, *names):
        return os.path.join(self.root, *names)

    @property
    def socket(self):
        """Where clients look for the daemon when no one names its address."""
        return os.path.join(self.runtime, "speech-dispatcher", "speechd.sock")

    def env(self):
        return {"SPEECHD_ADDRESS": None, "XDG_RUNTIME_DIR": self.runtime, "HOME": self.root,
                "XDG_CONFIG_HOME": self.path(".config"), "XDG_CACHE_HOME": self.path(".cache"),
                "ALSA_CONFIG_PATH": "/usr/share/alsa/alsa.conf:" + self.path("null.conf"),
                "PATH": self.path("bin") + ":" + os.environ["PATH"]}

    def append_conf(self, text):
        with open(os.path.join(self.config, "speechd.conf"), "a") as conf:
            conf.write(text)

    def launcher_does(self, script):
        """The launcher first on PATH: counts its start, then runs script."""
        wrapper = self.path("bin", "speech-dispatcher")
        with open(wrapper, "w") as f:
            f.write(f"#!/bin/sh\necho started >> '{self.path('launches')}'\n"
                    f"echo $$ > '{self.path('launcher.pid')}'\n{script}\n")
        os.chmod(wrapper, 0o755)

    def launches(self):
        return read(self.path("launches")).count("\n")

    def log(self):
        return read(self.path("log", "speech-dispatcher.log"))

    def received(self, text, timeout=ARRIVAL_S):
        """Whether the daemon queued `text` within timeout seconds."""
        return e2e.wait_for(lambda: f"|{text}|" in self.log(), timeout)

    @property
    def pid_file(self):
        return os.path.join(self.runtime, "speech-dispatcher", "pid", "speech-dispatcher.pid")

    def fifo_for_pid_file(self):
        """A FIFO where the daemon keeps its pid file, and a launcher refused
        as when a daemon already runs: whoever opens the pid file to look at
        its lock, and waits, waits for good."""
        os.makedirs(os.path.dirname(self.pid_file), exist_ok=True)
        os.mkfifo(self.pid_file, 0o600)
        self.launcher_does("echo 'speechd: Speech Dispatcher already running.' >&2\nexit 1")

    def daemon_pid(self):
        if not os.path.isfile(self.pid_file):  # never opened when it is a FIFO
            return None
        pid = read(self.pid_file).strip()
        return int(pid) if pid.isdigit() else None

    def start_daemon(self):
        """The user's daemon, started by the test as a session would, at the default socket."""
        env = {k: v for k, v in dict(os.environ, **self.env()).items() if v is not None}
        subprocess.run([REAL_DAEMON, "--spawn", "--communication-method", "unix_socket",
                        "--socket-path", self.socket, "-t", "120"], env=env, check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=ARRIVAL_S)
        if not e2e.wait_for(lambda: os.path.exists(self.socket), ARRIVAL_S):
            raise RuntimeError(f"speech-dispatcher did not start:\n{self.log()[-600:]}")

    def start_daemon_with_another_client(self):
        """Another client (a screen reader coming up with the session) starts
        the daemon just as the program does: the program's own start is
        refused ("already running") before that daemon listens."""
        pid_file = os.path.join(self.runtime, "speech-dispatcher", "pid", "speech-dispatcher.pid")
        self.launcher_does(f"while [ ! -s '{pid_file}' ]; do sleep 0.01; done\n"
                           f'exec {REAL_DAEMON} "$@"')
        env = {k: v for k, v in dict(os.environ, **self.env()).items() if v is not None}
        return subprocess.Popen([REAL_DAEMON, "--spawn", "--communication-method", "unix_socket",
                                 "--socket-path", self.socket], env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def answers(self):
        """Whether a daemon listens at the default socket (a killed one
        leaves its socket file behind)."""
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(self.socket)
                return True
            except OSError:
                return False

    def daemons(self):
        """Daemons running on this home."""
        return sum(1 for pid in os.listdir("/proc") if pid.isdigit()
                   and read(f"/proc/{pid}/cmdline").startswith(REAL_DAEMON + "\0")
                   and self.ours(pid))

    def kill_daemon(self):
        """Ends the daemon as a crash would: its socket and pid file stay."""
        pid = self.daemon_pid()
        assert pid and self.ours(pid), pid
        os.kill(pid, signal.SIGKILL)
        assert e2e.wait_for(lambda: not read(f"/proc/{pid}/cmdline"), 5), pid  # gone, or a zombie

    def ours(self, pid):
        """Whether pid runs on this home's paths or in its environment: a
        daemon or any speech module it started (some name only system paths)."""
        try:
            return any(self.root in read(f"/proc/{pid}/{what}") for what in ("cmdline", "environ"))
        except OSError:  # another user's, or a kernel thread
            return False

    def clean_up(self):
        """Ends every daemon, speech module and hung launcher this home holds,
        and nothing else, then removes the home."""
        ours = [int(pid) for pid in os.listdir("/proc") if pid.isdigit() and self.ours(pid)]
        launcher = read(self.path("launcher.pid")).strip()
        if launcher.isdigit() and read(f"/proc/{launcher}/cmdline").startswith("sleep\0"):
            ours.append(int(launcher))
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in ours:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            e2e.wait_for(lambda: not any(read(f"/proc/{p}/cmdline") for p in ours), 5)
        shutil.rmtree(self.root, ignore_errors=True)


class AtTheSocket:
    """A server at a daemon's address of its own (`address`, as
    SPEECHD_ADDRESS takes it) that serves each client on a thread."""

    def __init__(self, folder):
        self.address = "unix_socket:" + os.path.join(tempfile.mkdtemp(dir=folder), "at.sock")
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(self.address.split(":", 1)[1])
        self.server.listen(8)
        threading.Thread(target=self.accept_all, daemon=True).start()

    def accept_all(self):
        while True:
            try:
                client, _ = self.server.accept()
            except OSError:  # closed
                return
            threading.Thread(target=self.serve, args=(client,), daemon=True).start()

    def close(self):
        self.server.close()


class FloodAtTheSocket(AtTheSocket):
    """Something at the daemon's address that is no daemon: once a client has
    introduced itself, it sends `chunk` again and again (`total` bytes, or
    for as long as the client takes them), then `end`."""

    def __init__(self, folder, chunk, total=None, end=b""):
        self.chunk, self.total, self.end = chunk, total, end
        super().__init__(folder)

    def serve(self, client):
        with client:
            try:
                while not client.recv(4096).endswith(b"\n"):
                    pass
                sent = 0
                while self.total is None or sent < self.total:
                    client.sendall(self.chunk)
                    sent += len(self.chunk)
                client.sendall(self.end)
            except OSError:  # the client has gone
                pass


class AnsweringDaemon(AtTheSocket):
    """A daemon that answers each command line with the lines `answer` gives,
    until the client quits or goes."""

    def serve(self, client):
        with client, client.makefile("rb") as lines:
            for line in lines:
                command = line.strip()
                if command == b"QUIT":
                    return
                try:
                    for reply in self.answer(command, lines):
                        client.sendall(reply + b"\r\n")
                except OSError:  # the client has gone
                    return


class RefusingDaemon(AnsweringDaemon):
    """A daemon that greets every client and refuses every text, as one that
    cannot speak does; counts the texts it was offered."""

    def __init__(self, folder):
        self.offered = 0
        super().__init__(folder)

    def answer(self, command, lines):
        if command == b"SPEAK":
            self.offered += 1
        yield (b"208 OK CLIENT NAME SET" if command.startswith(b"SET ") else
               b"213 OK CANCELED" if command == b"CANCEL SELF" else
               b"300 ERR REFUSED")


class MixedDaemon(AnsweringDaemon):
    """A daemon that takes every other text and refuses the rest once it has
    them, answering with success codes other than speech-dispatcher's own;
    counts how often each text arrives."""

    def __init__(self, folder):
        self.arrivals = {}
        self.ends = 0
        super().__init__(folder)

    def answer(self, command, lines):
        yield (b"200 OK" if command.startswith(b"SET ") else
               b"210 OK" if command == b"CANCEL SELF" else
               b"231 OK GO ON" if command == b"SPEAK" else b"300 ERR")
        if command == b"SPEAK":
            yield self.take(lines)

    def take(self, lines):
        text = b""
        for line in lines:
            if line.strip() == b".":
                break
            text += line.strip()
        self.arrivals[text] = self.arrivals.get(text, 0) + 1
        self.ends += 1
        return b"226 OK QUEUED" if self.ends % 2 else b"301 ERR MESSAGE REFUSED"


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


class SpeechdTest(unittest.TestCase):
    def setUp(self):
        self.home = SpeechdHome()
        self.addCleanup(self.home.clean_up)

    def program_folder(self, folder):
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return folder

    @contextlib.contextmanager
    def velloq_at(self, daemon):
        """Velloq speaking to a stand-in daemon, its window up; the run and the
        path of its debug log."""
        self.addCleanup(daemon.close)
        folder = self.program_folder(velloq_folder())
        with e2e.ProgramRun(os.path.join(folder, "velloq"),
                            env={"SPEECHD_ADDRESS": daemon.address}) as run:
            run.wait_for_window()
            yield run, os.path.join(folder, "debuglog.txt")

    def velloq_is_heard(self):
        """Runs Velloq until its greeting and the next key's text are at the
        one daemon, with nothing for its own voice to say; returns the
        milliseconds from its start to the greeting at the daemon."""
        folder = self.program_folder(velloq_folder())
        started = time.monotonic()
        with e2e.ProgramRun(os.path.join(folder, "velloq"), env=self.home.env()) as run:
            run.wait_for_window()
            self.assertTrue(self.home.received(GREETING), self.home.log()[-2000:])
            greeted_ms = (time.monotonic() - started) * 1000
            run.key("Down")
            self.assertTrue(self.home.received("How to play"), self.home.log()[-2000:])
            self.assertEqual(self.home.daemons(), 1)
        self.assertTrue(run.measure().silent, run.output())
        self.assertNotIn("did not answer", read(os.path.join(folder, "debuglog.txt")))
        return greeted_ms

    def zorvel_folder(self, names=("Blaster",)):
        """TheZorvel with these entries on shelf 1, in its direct
        screen-reader mode (3). No previews: whatever is heard is the voice."""
        folder = self.program_folder(tempfile.mkdtemp(prefix="thezorvel-e2e-"))
        e2e.copy_program("thezorvel", folder)
        lines = [f" {len(names)} "]
        for name in names:
            lines += [name, "/bin/true", "", "", "", " 1 ", "", "", " 1 ", " 0 "]
        with open(os.path.join(folder, "shelf.ini"), "wb") as shelf:
            shelf.write("".join(line + "\r\n" for line in lines).encode())
        with open(os.path.join(folder, "progress2.ini"), "wb") as progress:
            progress.write(b" 3 \r\n 2 \r\n\r\n")
        return folder


class VelloqReachesTheDaemonTest(SpeechdTest):
    def test_a_slow_start_hears_the_greeting_and_the_keys_meanwhile_in_order(self):
        self.home.launcher_does(f'sleep 3\nexec {REAL_DAEMON} "$@"')
        folder = self.program_folder(velloq_folder())
        started = time.monotonic()
        with e2e.ProgramRun(os.path.join(folder, "velloq"), env=self.home.env()) as run:
            run.wait_for_window()
            starting = GREETING not in self.home.log()
            run.key("Down")  # "How to play", said while the daemon is started
            self.assertTrue(self.home.received("How to play"), self.home.log()[-2000:])
            heard_ms = (time.monotonic() - started) * 1000
            log = self.home.log()
            self.assertTrue(f"|{GREETING}|" in log, "the greeting was dropped:\n" + log[-2000:])
            self.assertLess(log.find(f"|{GREETING}|"), log.find("|How to play|"))
            run.key("Down")
            self.assertTrue(self.home.received("Play the game"), self.home.log()[-2000:])
            self.assertEqual(self.home.daemons(), 1)
        self.assertTrue(run.measure().silent, run.output())
        self.assertNotIn("did not answer", read(os.path.join(folder, "debuglog.txt")))
        print(f"\nstart to the greeting and the key's text in the daemon's log, its start "
              f"slowed by 3 s: {heard_ms:.0f} ms"
              f"{'' if starting else ' (the key came after the daemon answered)'}")
        self.assertEqual(self.home.launches(), 1)

    def test_a_killed_daemon_is_started_again_for_the_next_text(self):
        self.home.start_daemon()
        folder = self.program_folder(velloq_folder())
        with e2e.ProgramRun(os.path.join(folder, "velloq"), env=self.home.env()) as run:
            run.wait_for_window()
            self.assertTrue(self.home.received(GREETING), self.home.log()[-2000:])
            self.home.kill_daemon()
            run.key("Down")  # said only after the kill
            self.assertTrue(self.home.received("How to play"), self.home.log()[-2000:])
            self.assertEqual(self.home.launches(), 1, "started again once, by the program")
        self.assertTrue(run.measure().silent, run.output())


class AnotherClientStartsTheDaemonTest(SpeechdTest):
    """The program and another client ask for the daemon at the same moment:
    the program waits for the other's daemon and is heard through it."""

    def test_velloq_greets_through_the_other_clients_daemon(self):
        other = self.home.start_daemon_with_another_client()
        greeted_ms = self.velloq_is_heard()
        other.wait(timeout=ARRIVAL_S)
        print(f"\nstart to greeting in the daemon's log, another client starting the "
              f"daemon at the same moment: {greeted_ms:.0f} ms")
        self.assertLessEqual(self.home.launches(), 1)

    def test_thezorvel_keeps_its_screen_reader_mode(self):
        folder = self.zorvel_folder()
        other = self.home.start_daemon_with_another_client()
        with e2e.ProgramRun(os.path.join(folder, "thezorvel"), env=self.home.env()) as run:
            run.wait_for_window()
            self.assertTrue(self.home.received("The Zorvel (version 0.2b) by Brelin"),
                            self.home.log()[-2000:])
            self.assertEqual(self.home.daemons(), 1)
        other.wait(timeout=ARRIVAL_S)
        self.assertTrue(read(os.path.join(folder, "progress2.ini")).startswith(" 3 "),
                        read(os.path.join(folder, "progress2.ini")))
        self.assertNotIn("does not answer", read(os.path.join(folder, "debuglog.txt")))


class VelloqWithoutAReaderTest(SpeechdTest):
    """Velloq in its default caption mode: the greeting goes to no one, and
    its own voice tells the player how to get speech."""

    def run_without_reader(self, launcher, reason, then=None):
        """Runs Velloq with `launcher` in place of the daemon's; `then(run, log)`
        goes on once the reason is logged. (run, seconds to the reason, sound)."""
        self.home.launcher_does(launcher)
        folder = self.program_folder(velloq_folder())
        log = os.path.join(folder, "debuglog.txt")
        told = "The screen reader did not answer: "
        with e2e.ProgramRun(os.path.join(folder, "velloq"), env=self.home.env()) as run:
            started = time.monotonic()
            run.wait_for_window()
            self.assertTrue(e2e.wait_for(lambda: told in read(log), START_TIMEOUT_S + ARRIVAL_S),
                            read(log) + run.output())
            told_s = time.monotonic() - started
            self.assertIn(reason, read(log).split(told, 1)[1])
            run.sleep(4500)  # the spoken hint
            if then:
                then(run, log)
        sound = run.measure()
        self.assertFalse(sound.silent, f"the hint is not heard:\n{run.output()}")
        self.assertEqual(self.home.launches(), 1)
        self.assertFalse(os.path.exists(self.home.socket))
        return told_s, sound

    def test_a_failing_launcher_is_logged_and_told_in_the_voice_once(self):
        def press_after_the_retry_pause(run, log):
            # The text looks for the reader again, yet within the pause
            # between starts the daemon is not started again, nor the loss
            # told twice.
            run.key("Down")
            run.sleep(1500)
            self.assertEqual(read(log).count("did not answer"), 1, read(log))

        self.run_without_reader("echo 'cannot open audio' >&2\nexit 1",
                                "not started: cannot open audio", press_after_the_retry_pause)

    def test_a_hanging_launcher_is_given_up_after_the_time_out(self):
        told_s, sound = self.run_without_reader("exec sleep 60",
                                                "did not start within the time-out")
        self.assertGreaterEqual(told_s, START_TIMEOUT_S)
        # Nothing is spoken while the daemon is waited for: the greeting
        # went to no one, and the voice speaks only when the wait is over.
        self.assertGreater(sound.start_ms, 10000, sound.segments)

    def test_a_fifo_for_the_pid_file_is_told_at_once_and_quitting_is_prompt(self):
        self.home.fifo_for_pid_file()
        folder = self.program_folder(velloq_folder())
        log = os.path.join(folder, "debuglog.txt")
        with e2e.ProgramRun(os.path.join(folder, "velloq"), env=self.home.env()) as run:
            run.wait_for_window()
            self.assertTrue(e2e.wait_for(lambda: "did not answer" in read(log), ARRIVAL_S),
                            read(log) + run.output())
            self.assertIn("already running", read(log))
            run.key("Up", "Return")  # the exit item
            self.assertEqual(run.wait(timeout=10), 0, run.output())

    def test_quitting_while_the_daemon_is_started_does_not_wait_for_it(self):
        self.home.launcher_does("exec sleep 60")
        folder = self.program_folder(velloq_folder())
        with e2e.ProgramRun(os.path.join(folder, "velloq"), env=self.home.env()) as run:
            run.wait_for_window()
            self.assertTrue(e2e.wait_for(lambda: self.home.launches() == 1, ARRIVAL_S))
            run.key("Up", "Return")  # the exit item
            # Before the wait for the daemon would have run out.
            self.assertEqual(run.wait(timeout=START_TIMEOUT_S - 3), 0, run.output())


class SomethingElseAtTheSocketTest(SpeechdTest):
    """Whatever answers at the daemon's address (a broken daemon, another
    user's program), Velloq tells it briefly, stays within its memory and
    CPU, and quits at once."""

    def test_a_flood_is_told_briefly_and_velloq_stays_bounded(self):
        cases = [("endless bytes", b"x" * 65536, None, b""),
                 ("endless lines", b"208-still going\r\n" * 4096, None, b""),
                 ("a 20 MB line", b"x" * 65536, 20 << 20, b"\r\n")]
        for name, chunk, total, end in cases:
            with self.subTest(name):
                flood = FloodAtTheSocket(self.home.root, chunk, total, end)
                self.addCleanup(flood.close)
                folder = self.program_folder(velloq_folder())
                log = os.path.join(folder, "debuglog.txt")
                with e2e.ProgramRun(os.path.join(folder, "velloq"),
                                    env={"SPEECHD_ADDRESS": flood.address}) as run:
                    run.wait_for_window()
                    self.assertTrue(e2e.wait_for(lambda: "did not answer" in read(log), ARRIVAL_S),
                                    read(log)[-2000:] + run.output())
                    pid = run.process.pid
                    before, kb_before = e2e.thread_use(pid), resident_kb(pid)
                    run.sleep(2000)
                    used = e2e.use_between(before, e2e.thread_use(pid))
                    self.assertLess(sum(u.cpu_s for u in used.values()), 0.5, used)
                    self.assertLess(resident_kb(pid) - kb_before, 4096)
                    run.key("Up", "Return")  # the exit item
                    self.assertEqual(run.wait(timeout=10), 0, run.output())
                self.assertLess(os.path.getsize(log), 4096, read(log)[-2000:])


class ARefusingDaemonTest(SpeechdTest):
    """A daemon that greets but refuses every text is one loss for as long as
    it refuses: Velloq logs it and says its hint once, not after each text."""

    def test_velloq_tells_the_loss_once(self):
        daemon = RefusingDaemon(self.home.root)
        with self.velloq_at(daemon) as (run, log):
            self.assertTrue(e2e.wait_for(lambda: "did not answer" in read(log), ARRIVAL_S),
                            read(log)[-2000:] + run.output())
            offered = daemon.offered
            # A key a second, past two of the reader's pauses between looks (3 s).
            for key in ["Down", "Up"] * 4:
                run.key(key)
                run.sleep(1000)
            self.assertGreater(daemon.offered, offered, "later texts were not offered")
            self.assertEqual(read(log).count("did not answer"), 1, read(log)[-2000:])


class AMixedDaemonTest(SpeechdTest):
    """A daemon that takes some texts and refuses others keeps failing: Velloq
    logs it and says its hint once, at a key a second, and hands each text
    over once, whatever success codes the daemon answers with."""

    def test_velloq_tells_the_loss_once(self):
        daemon = MixedDaemon(self.home.root)
        with self.velloq_at(daemon) as (run, log):
            self.assertTrue(e2e.wait_for(lambda: GREETING.encode() in daemon.arrivals, ARRIVAL_S),
                            run.output())
            # Four of the reader's pauses between looks (3 s), a key a second.
            for key in ["Down", "Up"] * 7:
                run.key(key)
                run.sleep(1000)
            self.assertEqual(read(log).count("did not answer"), 1, read(log)[-2000:])
            self.assertIn("refused", read(log))
            # The greeting and at most a text a key: none handed over twice.
            handed_over = sum(daemon.arrivals.values())
            self.assertGreaterEqual(handed_over, 4, daemon.arrivals)
            self.assertLessEqual(handed_over, 1 + 14, daemon.arrivals)
        self.assertFalse(run.measure().silent, f"the hint is not heard:\n{run.output()}")


class TheZorvelWithoutAReaderTest(SpeechdTest):
    """TheZorvel in the direct screen-reader mode falls back to its own voice
    when the reader cannot be had, and keeps that choice."""

    def test_falls_back_to_its_own_voice(self):
        cases = [
            ("refused by the user's configuration", "DisableAutoSpawn\n", {},
             "disabled in configuration", 1),
            ("nothing at the address the session named", "", {
                "SPEECHD_ADDRESS": "unix_socket:" + self.home.path("named.sock")},
             "named.sock", 0),
        ]
        for name, conf, env, reason, launches in cases:
            with self.subTest(name):
                before = self.home.launches()
                self.home.append_conf(conf)
                folder = self.zorvel_folder()
                log = os.path.join(folder, "debuglog.txt")
                told = "The screen reader does not answer: "
                with e2e.ProgramRun(os.path.join(folder, "thezorvel"),
                                    env=dict(self.home.env(), **env)) as run:
                    run.wait_for_window()
                    self.assertTrue(e2e.wait_for(lambda: told in read(log),
                                                 START_TIMEOUT_S + ARRIVAL_S),
                                    read(log) + run.output())
                    self.assertIn(reason, read(log).split(told, 1)[1])
                    self.assertTrue(e2e.wait_for(
                        lambda: read(os.path.join(folder, "progress2.ini")).startswith(" 0 "), ARRIVAL_S))
                    self.assertEqual(e2e.xdotool("getwindowname", run.window)[1], "The Zorvel")
                    run.sleep(3500)  # "Jaws does not seem to be responding, Sapi on."
                self.assertFalse(run.measure().silent,
                                 f"the fallback is not heard:\n{run.output()}")
                self.assertEqual(self.home.launches() - before, launches)


class TheZorvelLosesTheDaemonTest(SpeechdTest):
    """In the direct screen-reader mode, the daemon dies between texts and
    cannot be started again: the next text is heard in the voice right after
    the notice, the loss is logged once, and Tab back to the mode while the
    daemon is still gone gives the mode its chance and then the notice."""

    NOTICE = "Jaws does not seem to be responding, Sapi on."
    # Long enough to be told apart from the notice alone by its length.
    NAME = "Cobra of the seven thundering moons and the nine silver rivers"

    def heard_ms(self, run, *keys):
        """Presses keys and returns how long the sound after them lasts."""
        after = run.audio_ms()
        run.key(*keys)
        start = run.wait_for_sound(after_ms=after, timeout=ARRIVAL_S)
        return run.wait_for_quiet(after_ms=after, quiet_ms=1500, timeout=ARRIVAL_S) - start

    def test_the_text_that_found_the_loss_follows_the_notice(self):
        self.home.start_daemon()
        folder = self.zorvel_folder(("Blaster", self.NAME))
        log = os.path.join(folder, "debuglog.txt")
        progress = os.path.join(folder, "progress2.ini")
        with e2e.ProgramRun(os.path.join(folder, "thezorvel"), env=self.home.env()) as run:
            run.wait_for_window()
            self.assertTrue(self.home.received("Blaster"), self.home.log()[-2000:])
            self.home.launcher_does("echo 'cannot open audio' >&2\nexit 1")
            self.home.kill_daemon()
            lost_ms = self.heard_ms(run, "Right")  # the name finds the daemon gone
            self.assertTrue(read(progress).startswith(" 0 "), read(progress))
            self.assertNotIn(self.NAME, self.home.log())
            self.assertEqual(read(log).count("does not answer"), 1, read(log))
            self.assertIn("cannot open audio", read(log))

            # Chosen again while the daemon is still gone: the mode's sound,
            # then the notice alone, told again.
            run.key("Tab", delay_ms=800)
            run.key("Tab", delay_ms=800)
            run.sleep(1500)
            chosen_ms = self.heard_ms(run, "Tab")
            self.assertTrue(e2e.wait_for(lambda: read(progress).startswith(" 0 "), ARRIVAL_S),
                            read(progress))
            self.assertEqual(read(log).count("does not answer"), 2, read(log))

            # Brought back by the player: the first Tab round to the mode
            # takes it, and the next text goes to the daemon.
            self.home.start_daemon()
            self.assertTrue(e2e.wait_for(self.home.answers, ARRIVAL_S))
            run.key("Tab", "Tab", "Tab", delay_ms=800)
            run.sleep(2000)
            self.assertTrue(read(progress).startswith(" 3 "), read(progress))
            before = self.home.log().count("|Blaster|")
            run.key("Left")
            self.assertTrue(e2e.wait_for(lambda: self.home.log().count("|Blaster|") > before,
                                         ARRIVAL_S), self.home.log()[-2000:])
            self.assertEqual(read(log).count("does not answer"), 2, read(log))
        print(f"\nheard after the key that found the loss: {lost_ms:.0f} ms; after the "
              f"mode's sound and the notice alone: {chosen_ms:.0f} ms")
        # The notice with the name after it, against the notice after the
        # mode's short sound: the name is seconds of speech.
        self.assertGreater(lost_ms, chosen_ms + 1000)
        self.assertEqual(self.home.launches(), 1, "one start, refused, and no second within the pause")


if __name__ == "__main__":
    e2e.ensure_xvfb()
    unittest.main()
