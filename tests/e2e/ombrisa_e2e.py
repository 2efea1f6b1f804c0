#!/usr/bin/python3
"""Ombrisa for real under Xvfb: it greets at once; the whole game is reachable
from the keyboard (menus, training with the beacon and a sound map, level 1,
pause, the threshold keys, Exit), every key answered by sound; a spell drawn
with Z held and the real pointer is answered with the spell's sounds; a second
copy ends at once. It runs from a copy of its program folder, so the files it
writes stay out of the build."""

import os
import shutil
import subprocess
import tempfile
import unittest
import wave

import e2e

BYTES_PER_MS = 22050 * 4 / 1000  # 16-bit stereo at 22050 Hz
ANSWER_MS = 600  # a key is answered when sound is heard this soon after it


class OmbrisaTest(unittest.TestCase):
    def setUp(self):
        built = os.path.dirname(e2e.program_path("ombrisa"))
        self.dir = tempfile.TemporaryDirectory(prefix="ombrisa-e2e-")
        shutil.copy2(e2e.program_path("ombrisa"), self.dir.name)
        shutil.copy2(os.path.join(built, "waypoints.txt"), self.dir.name)
        shutil.copytree(os.path.join(built, "sounds2"), os.path.join(self.dir.name, "sounds2"))
        # Its own lock folder: another Ombrisa running elsewhere is no previous instance.
        self.runtime = os.path.join(self.dir.name, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.program = os.path.join(self.dir.name, "ombrisa")
        self.env = {"XDG_RUNTIME_DIR": self.runtime}

    def tearDown(self):
        self.dir.cleanup()

    @staticmethod
    def audio_ms(run):
        return os.path.getsize(run.audio_file) / BYTES_PER_MS if os.path.exists(
            run.audio_file) else 0

    def press(self, run, key, pause_ms=700):
        """Presses a key, noting where in the audio it fell."""
        self.keys.append((key, self.audio_ms(run)))
        run.key(key)
        run.sleep(pause_ms)

    def assert_answered(self, sound):
        for key, at in self.keys:
            heard = any(start <= at + ANSWER_MS and end >= at for start, end in sound.segments)
            self.assertTrue(heard, f"{key} at {at:.0f} ms was not answered: {sound.segments}")

    def test_the_whole_game_from_the_keyboard(self):
        self.keys = []
        with e2e.ProgramRun(self.program, env=self.env) as run:
            run.wait_for_window()
            run.sleep(1500)
            # Training: the spell list, claw with the beacon walking, its sound
            # map, back to the beacon, on to arrow.
            for key in ("Return", "Return", "Tab", "Return", "space"):
                self.press(run, key)
            run.sleep(2000)
            for key in ("a", "shift+a", "Right", "Escape"):
                self.press(run, key)
            # Level 1 at easy through the intro and the difficulty menu.
            for key in ("Tab", "Tab", "Return", "space", "Tab", "Return", "Tab", "Return"):
                self.press(run, key)
            run.sleep(3000)
            # The mission again, pause and resume, the main menu and back, a
            # threshold key, and Exit.
            for key in ("x", "space", "space", "Escape", "Escape", "5", "Escape", "Up"):
                self.press(run, key)
            run.key("Return")
            self.assertEqual(run.wait(), 0, run.output())
        sound = run.measure()
        self.assertFalse(sound.silent, run.output())
        self.assertLess(sound.start_ms, 1000)  # the greeting
        self.assert_answered(sound)
        with open(os.path.join(self.dir.name, "settings.ini"), "rb") as settings:
            self.assertEqual(settings.read(), b" 90 \r\n 0 \r\n 0 \r\n")

    def test_a_spell_drawn_with_z_and_the_pointer(self):
        with e2e.ProgramRun(self.program, env=self.env) as run:
            run.wait_for_window()
            run.sleep(500)
            # Sound-map training of arrow: no beacon and no music, so only the
            # stroke's notes and the answer to it are heard.
            run.key("Return", "Return", "Tab", "Tab", "Return")
            run.sleep(500)
            run.key("a")
            run.sleep(2500)  # the sound map has ended
            quiet_from = self.audio_ms(run)
            run.sleep(500)
            stroke_from = self.audio_ms(run)
            holding = run.hold("z", 1800)  # past the stroke's last note
            run.sleep(200)
            # Arrow: up, down-left, right, up-left, in pushes of 30 pixels;
            # the program puts the pointer back at the centre as it reads them.
            for dx, dy in ((0, -30), (-30, 30), (30, 0), (-30, -30)):
                for _ in range(3):
                    e2e.xdotool("mousemove_relative", "--", dx, dy)
                    run.sleep(60)
            holding.wait(timeout=10)
            released = self.audio_ms(run)
            run.sleep(1500)
        sound = run.measure()
        self.assertFalse(
            any(s < stroke_from and e > quiet_from for s, e in sound.segments),
            f"not quiet before the stroke: {sound.segments}")
        self.assertTrue(any(stroke_from <= s < released for s, _ in sound.segments),
                        f"no note during the stroke: {sound.segments}")
        answer = [(s, e) for s, e in sound.segments if s >= released - 50]
        self.assertTrue(answer, f"no answer to the release: {sound.segments}")
        self.assertLess(answer[0][0] - released, 300)
        # Arrow's two sounds outlast the blocked sound a stroke of no spell gets
        # (heard for less than its file lasts; arrow's answer, some 140 ms more).
        with wave.open(os.path.join(self.dir.name, "sounds2", "blocked.wav")) as blocked:
            blocked_ms = blocked.getnframes() * 1000 / blocked.getframerate()
        self.assertGreater(answer[0][1] - answer[0][0], blocked_ms + 60, sound.segments)

    def test_a_second_copy_ends_at_once(self):
        with e2e.ProgramRun(self.program, env=self.env) as first:
            first.wait_for_window()
            second = subprocess.run([self.program], cwd=self.dir.name,
                                    env=dict(os.environ, SDL_AUDIODRIVER="dummy", **self.env),
                                    capture_output=True, timeout=30)
            self.assertEqual(second.returncode, 0, second.stderr)
            self.assertIsNone(first.process.poll())  # the first copy plays on


if __name__ == "__main__":
    e2e.ensure_xvfb()
    unittest.main()
