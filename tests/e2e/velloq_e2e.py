#!/usr/bin/python3
"""Velloq for real under Xvfb: it greets with the voice and answers keys with
speech, and a second copy is refused while the first runs."""

import os
import shutil
import tempfile
import unittest

import e2e

PROGRAM = "velloq"


def program_folder(settings=None):
    """A folder of its own with the program and its maps (and progress.ini
    when settings are given), so runs never touch the build folder."""
    folder = tempfile.mkdtemp(prefix="velloq-e2e-")
    built = os.path.dirname(e2e.program_path(PROGRAM))
    for name in (PROGRAM, "map1", "map2"):
        shutil.copy2(os.path.join(built, name), folder)
    if settings:
        with open(os.path.join(folder, "progress.ini"), "w", newline="") as f:
            f.write("".join(f"{value}\r\n" for value in settings))
    return folder


def read(folder, name):
    with open(os.path.join(folder, name), newline="") as f:
        return f.read()


class VelloqTest(unittest.TestCase):
    def setUp(self):
        self.folder = None

    def tearDown(self):
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)

    def program(self):
        return os.path.join(self.folder, PROGRAM)

    def test_voice_greets_and_answers_keys(self):
        self.folder = program_folder(settings=(0, 3))
        with e2e.ProgramRun(self.program()) as run:
            run.wait_for_window()
            run.sleep(6000)
            run.wait_for_quiet(quiet_ms=1000)  # the whole greeting
            pressed_ms = run.audio_ms()
            run.key("Down")  # "How to play"
            run.wait_for_sound(pressed_ms)
            run.sleep(2000)
            run.key("Up", "Return")  # up from the first item to the exit item
            self.assertEqual(run.wait(), 0, run.output())
        sound = run.measure()
        self.assertFalse(sound.silent, run.output())
        self.assertLess(sound.segments[0][0], pressed_ms, f"greeted before any key: {sound}")
        answers = [s for s in sound.segments if s[0] >= pressed_ms]
        self.assertTrue(answers, (pressed_ms, sound))
        self.assertEqual(read(self.folder, "myversion.txt"), "1.3b\r\n")
        self.assertEqual(read(self.folder, "progress.ini"), " 0 \r\n 3 \r\n")

    def test_keystroke_mode_keeps_its_own_keys_out(self):
        # Mode 2 types Ctrl+Shift+T into the window after every text; were the
        # program to act on it, Ctrl would blank the caption.
        self.folder = program_folder(settings=(2, 3))
        with e2e.ProgramRun(self.program()) as run:
            run.wait_for_window()
            run.sleep(500)
            caption = lambda: e2e.xdotool("getwindowname", run.window)[1]
            for expected in ("How to play", "Play the game"):
                run.key("Down")
                e2e.wait_for(lambda: caption() == expected)
                run.sleep(700)  # time for the typed keystroke to come back
                self.assertEqual(caption(), expected)

    def test_second_copy_is_refused(self):
        self.folder = program_folder()
        with e2e.ProgramRun(self.program()) as first:
            first.wait_for_window()
            with e2e.ProgramRun(self.program()) as second:
                second.wait_for_window()  # the message box
                second.key("Return")
                self.assertEqual(second.wait(), 0, second.output())
            self.assertIsNone(first.process.poll())
            self.assertEqual(read(self.folder, "debuglog.txt"), "Previous instance\r\n")


if __name__ == "__main__":
    e2e.ensure_xvfb()
    unittest.main()
