#!/usr/bin/python3
"""Ombrisa for real under Xvfb: it greets before any key; the whole game is
reachable from the keyboard (menus, training with the beacon and a sound map,
level 1, pause, the threshold keys, Exit), every key answered by sound; a
spell drawn with Z held and the real pointer is answered with the spell's
sounds; a second copy ends at once. It runs from a copy of its program folder,
so the files it writes stay out of the build."""

import os
import shutil
import subprocess
import tempfile
import unittest
import wave

import e2e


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

    def press(self, run, key, pause_ms=700):
        """Presses a key and waits until sound is heard from where in the audio
        it fell (a sound still playing then counts), however long a loaded
        machine takes."""
        at = run.audio_ms()
        run.key(key)
        self.keys.append((key, at))
        try:
            run.wait_for_sound(at)
        except TimeoutError as lost:
            self.fail(f"{key} at {at:.0f} ms was not answered: {lost}")
        run.sleep(pause_ms)

    def test_the_whole_game_from_the_keyboard(self):
        self.keys = []
        with e2e.ProgramRun(self.program, env=self.env) as run:
            run.wait_for_window()
            greeted = run.wait_for_sound()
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
        self.assertLess(greeted, self.keys[0][1], "the greeting comes before any key")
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
            map_from = run.audio_ms()
            run.key("a")
            run.sleep(2500)
            run.wait_for_quiet(map_from)  # the sound map has ended
            quiet_from = run.audio_ms()
            run.sleep(500)
            stroke_from = run.audio_ms()
            holding = run.hold("z", 1800)  # past the stroke's last note
            run.sleep(200)
            # Arrow: up, down-left, right, up-left, in pushes of 30 pixels;
            # the program puts the pointer back at the centre as it reads them.
            for dx, dy in ((0, -30), (-30, 30), (30, 0), (-30, -30)):
                for _ in range(3):
                    e2e.xdotool("mousemove_relative", "--", dx, dy)
                    run.sleep(60)
            drawn = run.audio_ms()
            holding.wait(timeout=e2e.ANSWER_TIMEOUT_S)
            released = run.audio_ms()
            # The answer (heard on past the moment of the release) is written
            # whole, however long a loaded machine takes.
            run.wait_for_quiet(drawn, heard_at_ms=released)
        sound = run.measure()
        self.assertFalse(
            any(s < stroke_from and e > quiet_from for s, e in sound.segments),
            f"not quiet before the stroke: {sound.segments}")
        # The release's answer is the last thing heard, after the stroke's
        # last move and apart from its notes.
        answer = sound.segments[-1]
        self.assertGreaterEqual(answer[0], drawn, f"no answer to the release: {sound.segments}")
        self.assertTrue(any(stroke_from <= s < answer[0] for s, _ in sound.segments),
                        f"no note during the stroke: {sound.segments}")
        # Arrow's two sounds outlast the blocked sound a stroke of no spell gets
        # (heard for less than its file lasts; arrow's answer, some 140 ms more).
        with wave.open(os.path.join(self.dir.name, "sounds2", "blocked.wav")) as blocked:
            blocked_ms = blocked.getnframes() * 1000 / blocked.getframerate()
        self.assertGreater(answer[1] - answer[0], blocked_ms + 60, sound.segments)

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
