#!/usr/bin/python3
"""TheZorvel for real under Xvfb: it greets, and then the first entry's
preview fades in and loops, heard in the audio output; a second copy
started meanwhile ends at once and silently. It runs from a copy of its
program folder with a fixture shelf, so nothing it writes reaches the build."""

import os
import shutil
import subprocess
import tempfile
import unittest

import e2e

THEME = os.path.join(os.environ.get("E2E_BUILD_DIR", ""), "tests", "thezorvel", "fixtures",
                     "tone.mp3")  # two seconds of 440 Hz


def entry(name, path, mp3, shelf):
    return [name, path, "", mp3, "", f" {shelf} ", "", "", " 1 ", " 0 "]


class TheZorvelTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="thezorvel-e2e-")
        e2e.copy_program("thezorvel", self.dir.name)
        os.mkdir(os.path.join(self.dir.name, "music"))
        shutil.copy2(THEME, os.path.join(self.dir.name, "music", "theme.mp3"))
        lines = [" 2 "] + entry("Blaster", "/bin/true", "", 2) + entry(
            "Racer", "/bin/true", "music/theme.mp3", 1)
        with open(os.path.join(self.dir.name, "shelf.ini"), "wb") as shelf:
            shelf.write("".join(line + "\r\n" for line in lines).encode())
        # Its own lock folder: a TheZorvel running elsewhere is no previous instance.
        self.runtime = os.path.join(self.dir.name, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.program = os.path.join(self.dir.name, "thezorvel")
        self.env = {"XDG_RUNTIME_DIR": self.runtime}

    def tearDown(self):
        self.dir.cleanup()

    def speech_mode(self, mode):
        with open(os.path.join(self.dir.name, "progress2.ini"), "wb") as progress:
            progress.write(f" {mode} \r\n 2 \r\n\r\n".encode())

    def test_greets_then_the_preview_fades_in_and_loops(self):
        with e2e.ProgramRun(self.program, env=self.env) as run:
            run.wait_for_window()
            run.wait_for_sound()  # the greeting
            # Long after the greeting, the looping theme still sounds.
            self.assertTrue(e2e.wait_for(lambda: run.audio_ms() > 6000), run.output())
        sound = run.measure()
        self.assertFalse(sound.silent, run.output())
        self.assertGreater(sound.segments[-1][1], 5500, sound.segments)

    def test_without_the_voice_only_the_preview_is_heard_after_the_wait(self):
        self.speech_mode(1)  # the caption: nothing for the built-in voice to say
        with e2e.ProgramRun(self.program, env=self.env) as run:
            run.wait_for_window()
            start = run.wait_for_sound()
            self.assertTrue(e2e.wait_for(lambda: run.audio_ms() > start + 2000), run.output())
        sound = run.measure()
        self.assertFalse(sound.silent, run.output())
        # Heard while it fades in: quiet at first, full a second on. (Its
        # timing, the one-second wait included, is the startup scenario's, in
        # virtual time; a loaded machine delays it.)
        onset = e2e.peak_between(run.audio_file, sound.start_ms, sound.start_ms + 50)
        full = e2e.peak_between(run.audio_file, sound.start_ms + 1000, sound.start_ms + 1500)
        self.assertLess(onset, full / 2, "the preview fades in")
        self.assertEqual(len(sound.segments), 1, f"the loop plays on: {sound.segments}")

    def test_a_second_copy_ends_silently(self):
        with e2e.ProgramRun(self.program, env=self.env) as first:
            first.wait_for_window()
            audio = os.path.join(self.dir.name, "second.raw")
            second = subprocess.run(
                [self.program], cwd=self.dir.name, capture_output=True, timeout=30,
                env=dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio, **self.env))
            self.assertEqual(second.returncode, 0, second.stderr)
            self.assertTrue(not os.path.exists(audio) or e2e.measure(audio).silent)
            self.assertIsNone(first.process.poll())  # the first copy plays on


if __name__ == "__main__":
    e2e.ensure_xvfb()
    unittest.main()
