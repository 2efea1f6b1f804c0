#!/usr/bin/python3
"""Turvane for real under Xvfb: it greets at once, Tab speaks the next main
menu item, it idles in the main menu at almost no cost, and Escape then
Enter ends it; a second copy started meanwhile only logs that it is one. It runs from a copy of its program folder, so the logs and
settings it writes stay out of the build."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import e2e

BYTES_PER_MS = 22050 * 4 / 1000  # 16-bit stereo at 22050 Hz


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class TurvaneTest(unittest.TestCase):
    def setUp(self):
        built = os.path.dirname(e2e.program_path("turvane"))
        self.dir = tempfile.TemporaryDirectory(prefix="turvane-e2e-")
        shutil.copy2(e2e.program_path("turvane"), self.dir.name)
        shutil.copytree(os.path.join(built, "sounds"), os.path.join(self.dir.name, "sounds"))
        # Its own lock folder: another Turvane running elsewhere is no previous instance.
        self.runtime = os.path.join(self.dir.name, "runtime")
        os.mkdir(self.runtime, 0o700)

    def tearDown(self):
        self.dir.cleanup()

    def audio_ms(self, run):
        return os.path.getsize(run.audio_file) / BYTES_PER_MS if os.path.exists(
            run.audio_file) else 0

    def test_greets_speaks_on_tab_idles_cheaply_and_ends(self):
        program = os.path.join(self.dir.name, "turvane")
        with e2e.ProgramRun(program, env={"XDG_RUNTIME_DIR": self.runtime}) as run:
            run.wait_for_window()
            run.sleep(5500)  # the greeting and "main menu" have been heard
            tab_ms = self.audio_ms(run)
            run.key("Tab")
            run.sleep(1500)
            before = cpu_seconds(run.process.pid)
            run.sleep(10000)
            idle = cpu_seconds(run.process.pid) - before
            run.key("Escape")
            run.sleep(300)
            run.key("Return")
            self.assertEqual(run.wait(), 0, run.output())
        sound = run.measure()
        self.assertFalse(sound.silent, run.output())
        self.assertLess(sound.start_ms, 1000)
        after_tab = [s for s in sound.segments if s[0] >= tab_ms]
        self.assertTrue(after_tab, f"nothing heard after Tab at {tab_ms} ms: {sound.segments}")
        self.assertLess(after_tab[0][0] - tab_ms, 500)
        self.assertLess(idle / 10, 0.01, f"{idle:.3f} s of CPU in 10 s idle")
        with open(os.path.join(self.dir.name, "instancelog.txt")) as log:
            self.assertTrue(log.read().endswith("Load finished.\n"))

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


if __name__ == "__main__":
    e2e.ensure_xvfb()
    unittest.main()
