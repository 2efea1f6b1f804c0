#!/usr/bin/python3
"""The end-to-end helper against a stand-in program whose sound is known:
Space plays a 300 ms tone, Escape ends it."""

import os
import unittest

import e2e

TONE_MS = 300


class StandInTest(unittest.TestCase):
    def standin(self):
        return os.environ["E2E_STANDIN"]

    def test_a_key_is_heard_for_exactly_its_tone(self):
        with e2e.ProgramRun(self.standin()) as run:
            run.wait_for_window()
            run.sleep(300)
            pressed_ms = run.audio_ms()
            run.key("space")
            run.wait_for_quiet(pressed_ms)
            run.key("Escape")
            self.assertEqual(run.wait(), 0)
        sound = run.measure()
        self.assertFalse(sound.silent, run.output())
        self.assertEqual(len(sound.segments), 1)
        start, end = sound.segments[0]
        self.assertGreaterEqual(start, pressed_ms)  # not before the key
        self.assertAlmostEqual(end - start, TONE_MS, delta=2)

    def test_no_key_no_sound(self):
        with e2e.ProgramRun(self.standin()) as run:
            run.wait_for_window()
            run.sleep(200)
            run.key("Escape")
            run.wait()
        sound = run.measure()
        self.assertTrue(sound.silent)
        self.assertGreater(sound.duration_ms, 0)  # the device did run

    def test_command_line_run(self):
        args = ["run", self.standin(), "--step", "sleep 200", "--step", "key space",
                "--step", "await quiet", "--expect", "sound"]
        self.assertEqual(e2e.main(args), 0)

    def test_missing_program_is_an_error(self):
        with self.assertRaises(FileNotFoundError):
            e2e.ProgramRun("/no/such/program")


if __name__ == "__main__":
    e2e.ensure_xvfb()
    unittest.main()
