#!/usr/bin/python3
"""TheZorvel under a window manager (openbox, on the test's own Xvfb): Enter on
an entry whose program is missing minimises the window for the start, says
"Error" and brings the window back with the keyboard focus, so the player's
next key reaches TheZorvel and not the desktop. Speech goes through the
window caption, read here as the window's title."""

import os
import shutil
import tempfile
import unittest

import e2e
from own_desktop import WindowManager


def entry(name, path, shelf):
    return [name, path, "", "", "", f" {shelf} ", "", "", " 1 ", " 0 "]


class TheZorvelFailedLaunchTest(unittest.TestCase):
    def setUp(self):
        if not shutil.which("openbox"):
            self.skipTest("needs openbox (scripts/setup.sh installs it)")
        self.dir = tempfile.TemporaryDirectory(prefix="thezorvel-failed-launch-e2e-")
        self.folder = self.dir.name
        e2e.copy_program("thezorvel", self.folder)
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {"XDG_RUNTIME_DIR": runtime}
        self.program = os.path.join(self.folder, "thezorvel")
        self.write("shelf.ini", [" 1 "] + entry("Gone", "/nowhere/gone", 1))
        self.write("progress2.ini", [" 1 ", " 2 ", ""])  # speech through the caption

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, lines):
        with open(os.path.join(self.folder, name), "wb") as out:
            out.write("".join(line + "\r\n" for line in lines).encode())

    def speech_mode(self):
        with open(os.path.join(self.folder, "progress2.ini"), "rb") as progress:
            return progress.read().decode().split("\r\n")[0].strip()

    def test_after_a_failed_launch_the_next_key_reaches_the_launcher(self):
        with WindowManager(self.folder), e2e.ProgramRun(self.program, env=self.env) as run:
            run.wait_for_window()
            title = lambda: e2e.xdotool("getwindowname", run.window)[1]
            focused = lambda: e2e.xdotool("getwindowfocus")[1] == run.window
            self.assertTrue(e2e.wait_for(lambda: title() == "Gone"), f"{title()!r}\n{run.output()}")
            run.key("Return")
            # The WAV, the 1.5 s wait, minimised, then the start fails.
            self.assertTrue(e2e.wait_for(lambda: title() == "Error"), f"{title()!r}\n{run.output()}")
            back = e2e.wait_for(focused)
            run.key("Tab")  # the next speech engine, saved at once
            changed = e2e.wait_for(lambda: self.speech_mode() == "2")
            shown = e2e.xdotool("getwindowfocus")[1]
        self.assertTrue(back, f"the focus is on {shown}, not on TheZorvel's {run.window}")
        self.assertTrue(changed, f"Tab did not reach TheZorvel\n{run.output()}")


if __name__ == "__main__":
    e2e.ensure_xvfb()
    unittest.main()
