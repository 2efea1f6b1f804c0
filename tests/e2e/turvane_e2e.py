#!/usr/bin/python3
"""Turvane for real under Xvfb: it greets before any key, Tab speaks the next main
menu item, it idles in the main menu at almost no cost (few wake-ups, little
CPU time, both as the kernel counts them), and Escape then
Enter ends it; a second copy started meanwhile only logs that it is one; a pipe
or a link in its log's place holds up nothing. It runs from a copy of its program folder, so the logs and
settings it writes stay out of the build."""

import os
import subprocess
import tempfile
import unittest

import e2e


IDLE_S = 10
# Idle in the main menu the phrase player's and the game tick's 100 ms timers
# wake the program's own thread ten or twenty times a second (as their due
# times fall together or apart); half as much again for margin.
MOST_WAKES_A_SECOND = 30
# What the program's own thread spends, as a share of one core.
MOST_OWN_CPU = 0.01
# Every thread together, the audio device's included (which mixes silence
# whether or not anything plays): far below what one spinning thread takes.
MOST_CPU = 0.05


class TurvaneTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="turvane-e2e-")
        e2e.copy_program("turvane", self.dir.name)
        # Its own lock folder: another Turvane running elsewhere is no previous instance.
        self.runtime = os.path.join(self.dir.name, "runtime")
        os.mkdir(self.runtime, 0o700)

    def tearDown(self):
        self.dir.cleanup()

    def test_greets_speaks_on_tab_idles_cheaply_and_ends(self):
        program = os.path.join(self.dir.name, "turvane")
        with e2e.ProgramRun(program, env={"XDG_RUNTIME_DIR": self.runtime}) as run:
            run.wait_for_window()
            run.sleep(5500)
            run.wait_for_quiet()  # the greeting and "main menu" have been heard
            before_tab_ms = run.audio_ms()
            run.key("Tab")
            run.wait_for_sound(before_tab_ms)
            run.sleep(1500)
            before = e2e.thread_use(run.process.pid)
            run.sleep(IDLE_S * 1000)
            idle = e2e.use_between(before, e2e.thread_use(run.process.pid))
            run.key("Escape")
            run.sleep(300)
            run.key("Return")
            self.assertEqual(run.wait(), 0, run.output())
        sound = run.measure()
        self.assertFalse(sound.silent, run.output())
        self.assertLess(sound.start_ms, before_tab_ms, "greeted before any key")
        after_tab = [s for s in sound.segments if s[0] >= before_tab_ms]
        self.assertTrue(after_tab,
                        f"nothing heard after Tab at {before_tab_ms:.0f} ms: {sound.segments}")
        self.assert_idles_cheaply(idle, run.process.pid)
        with open(os.path.join(self.dir.name, "instancelog.txt")) as log:
            self.assertTrue(log.read().endswith("Load finished.\n"))

    def assert_idles_cheaply(self, idle, pid):
        """Counted by the kernel per thread, so a loaded machine (which only
        delays the program) changes none of it."""
        own = idle[pid]
        report = f"in {IDLE_S} s idle: " + ", ".join(
            f"{u.name} {u.cpu_s:.3f} s CPU, {u.sleeps} wakes" for u in idle.values())
        self.assertLessEqual(own.sleeps, MOST_WAKES_A_SECOND * IDLE_S, report)
        self.assertLess(own.cpu_s, MOST_OWN_CPU * IDLE_S, report)
        self.assertLess(sum(u.cpu_s for u in idle.values()), MOST_CPU * IDLE_S, report)

    def test_a_second_copy_logs_previous_instance_and_ends(self):
        program = os.path.join(self.dir.name, "turvane")
        env = {"XDG_RUNTIME_DIR": self.runtime}
        with e2e.ProgramRun(program, env=env) as first:
            first.wait_for_window()
            second = subprocess.run([program], cwd=self.dir.name, env=dict(os.environ, **env),
                                    capture_output=True, timeout=30)
            self.assertEqual(second.returncode, 0, second.stderr)
            with open(os.path.join(self.dir.name, "instancelog.txt"), "rb") as log:
                self.assertEqual(log.read(), b"previous instance\r\n")
            self.assertIsNone(first.process.poll())  # the first copy plays on

    def test_a_pipe_or_a_link_as_its_log_is_left_alone_and_it_comes_up(self):
        """Opening a pipe nobody reads would wait forever, and a link would
        lead the emptying of the log to another file."""
        program = os.path.join(self.dir.name, "turvane")
        log = os.path.join(self.dir.name, "instancelog.txt")
        elsewhere = os.path.join(self.dir.name, "elsewhere.txt")
        with open(elsewhere, "w") as other:
            other.write("not a log\n")
        for make_odd_log in (lambda: os.mkfifo(log), lambda: os.symlink(elsewhere, log)):
            make_odd_log()
            with e2e.ProgramRun(program, env={"XDG_RUNTIME_DIR": self.runtime}) as run:
                run.wait_for_window()
                run.sleep(1000)
                run.key("Escape")
                run.sleep(300)
                run.key("Return")
                self.assertEqual(run.wait(), 0, run.output())
            self.assertIn("instancelog.txt", run.output())
            self.assertFalse(os.path.isfile(log) and not os.path.islink(log))
            os.remove(log)
        with open(elsewhere) as other:
            self.assertEqual(other.read(), "not a log\n")


if __name__ == "__main__":
    e2e.ensure_xvfb()
    unittest.main()
