#!/usr/bin/python3
"""The sound generator: table checks, the files it makes, the tick check and
its cache."""

import array
import math
import os
import subprocess
import sys
import tempfile
import unittest
import wave

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import gen_sounds  # noqa: E402

GENERATOR = os.path.join(TOOLS, "gen_sounds.py")


def read_wav(path):
    with wave.open(path, "rb") as w:
        params = (w.getframerate(), w.getnchannels(), w.getsampwidth())
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
    return params, samples


class Workspace(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.table = os.path.join(self.dir.name, "sounds.tsv")
        self.out = os.path.join(self.dir.name, "program")
        self.stamp = os.path.join(self.dir.name, "stamp")

    def tearDown(self):
        self.dir.cleanup()

    def generate(self, text):
        with open(self.table, "w") as table:
            table.write(text)
        # espeak-ng looks for a sound server even when it only writes a file:
        # a runtime folder of the test's own keeps it off the user's.
        runtime = os.path.join(self.dir.name, "runtime")
        os.makedirs(runtime, 0o700, exist_ok=True)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime,
                   PULSE_SERVER=f"unix:{runtime}/no-sound-server")
        return subprocess.run([sys.executable, GENERATOR, self.table, self.out, "--cache",
                               os.path.join(self.dir.name, "cache"), "--stamp", self.stamp],
                              capture_output=True, text=True, env=env)

    def made(self, path):
        return os.path.join(self.out, path)


class TableTest(Workspace):
    def test_every_bad_line_is_named(self):
        bad = {
            3: "sounds/a.wav\t-\tsay",  # three fields
            4: "sounds/b.wav\t-\tshout\tHello.",
            5: "../escape.wav\t-\tsay\tHello.",
            6: "/abs.wav\t-\tsay\tHello.",
            7: "sounds\\c.wav\t-\tsay\tHello.",
            8: "sounds/d.mp3\t-\tsay\tHello.",
            9: "sounds/e.wav\tmany\tsay\tHello.",
            10: "sounds/f.wav\t-\tsilence\tlong",
            11: "sounds/g.wav\t-\tsay\t",
            13: "sounds/ok.wav\t-\tsay\tAgain.",  # duplicate of line 12
        }
        lines = ["# tick-ms 100", "# a comment"] + [""] * 11
        for number, text in bad.items():
            lines[number - 1] = text
        lines[11] = "sounds/ok.wav\t-\tsay\tHello."
        with open(self.table, "w") as table:
            table.write("\n".join(lines) + "\n")
        with self.assertRaises(gen_sounds.TableError) as caught:
            gen_sounds.parse_table(self.table)
        message = str(caught.exception)
        for number in bad:
            self.assertIn(f"{self.table}:{number}:", message)
        self.assertNotIn(f"{self.table}:12:", message)

    def test_header_and_lines(self):
        with open(self.table, "w") as table:
            table.write("# tick-ms 50\r\nsounds2/a.wav\t12\tsay\tWe begin.\r\n"
                        "sounds2/b.wav\t-\tsox\tsynth 0.1 sine 440\r\n")
        tick_ms, lines = gen_sounds.parse_table(self.table)
        self.assertEqual(tick_ms, 50)
        self.assertEqual([(l.path, l.ticks, l.kind, l.arg) for l in lines],
                         [("sounds2/a.wav", 12, "say", "We begin."),
                          ("sounds2/b.wav", None, "sox", "synth 0.1 sine 440")])


class GenerateTest(Workspace):
    def test_every_kind_makes_its_file(self):
        done = self.generate("sounds/hello.wav\t-\tsay\tHello there.\n"
                             "sounds/menu/beep.wav\t-\tsox\tsynth 0.25 sine 440 vol 0.5\n"
                             "sounds/blank.wav\t-\tsilence\t0.1\n"
                             "sounds/menu/blank.mp3\t-\tmp3silence\t1\n")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.exists(self.stamp))
        for path, frames in (("sounds/menu/beep.wav", 5512), ("sounds/blank.wav", 2205)):
            params, samples = read_wav(self.made(path))
            self.assertEqual(params, (22050, 2, 2))
            self.assertAlmostEqual(len(samples) / 2, frames, delta=1)
        params, speech = read_wav(self.made("sounds/hello.wav"))
        self.assertEqual(params, (22050, 2, 2))
        # Leading silence is cut: the words begin within the first 5 ms.
        first_loud = next(i for i, s in enumerate(speech) if abs(s) > 33) // 2
        self.assertLess(first_loud, 110)
        with open(self.made("sounds/menu/blank.mp3"), "rb") as mp3:
            head = mp3.read(3)
        self.assertTrue(head == b"ID3" or (head[0] == 0xFF and head[1] & 0xE0 == 0xE0))

    def test_too_long_recordings_fail_and_are_listed(self):
        done = self.generate("# tick-ms 100\n"
                             "sounds/fits.wav\t20\tsay\tYes.\n"
                             "sounds/long.wav\t3\tsay\tThis can never fit into three ticks.\n"
                             "sounds/tone.wav\t2\tsox\tsynth 0.5 sine 440\n")
        self.assertEqual(done.returncode, 1)
        self.assertIn("line 3: sounds/long.wav", done.stderr)
        self.assertIn("line 4: sounds/tone.wav: 0.50 s, but 2 ticks allow 0.20 s", done.stderr)
        self.assertNotIn("fits.wav", done.stderr)
        self.assertFalse(os.path.exists(self.stamp))
        self.assertTrue(os.path.exists(self.made("sounds/fits.wav")))

    def test_speech_is_hurried_only_as_much_as_its_ticks_need(self):
        words = "Upgrade the range of this tower."
        self.assertEqual(self.generate(f"a.wav\t-\tsay\t{words}\n").returncode, 0)
        normal = len(read_wav(self.made("a.wav"))[1]) / 2 / 22050
        ticks = math.floor(normal * 0.85 * 10)
        done = self.generate(f"# tick-ms 100\na.wav\t{ticks}\tsay\t{words}\n")
        self.assertEqual(done.returncode, 0, done.stderr)
        hurried = len(read_wav(self.made("a.wav"))[1]) / 2 / 22050
        self.assertLessEqual(hurried, ticks / 10)
        self.assertGreater(hurried, normal * 0.6)

    def test_unchanged_lines_are_kept_and_dropped_lines_removed(self):
        first = "a.wav\t-\tsay\tOne.\nb.wav\t-\tsay\tTwo.\nc.wav\t-\tsilence\t0.2\n"
        self.assertEqual(self.generate(first).returncode, 0)
        kept = os.stat(self.made("a.wav")).st_mtime_ns
        old_b = read_wav(self.made("b.wav"))[1]
        second = "a.wav\t-\tsay\tOne.\nb.wav\t-\tsay\tThree.\n"
        self.assertEqual(self.generate(second).returncode, 0)
        self.assertEqual(os.stat(self.made("a.wav")).st_mtime_ns, kept)
        self.assertNotEqual(read_wav(self.made("b.wav"))[1], old_b)
        self.assertFalse(os.path.exists(self.made("c.wav")))

    def test_regenerating_keeps_the_players_files_even_from_an_empty_table(self):
        os.makedirs(self.out)
        with open(self.made("settings.ini"), "w") as settings:
            settings.write("the player's\n")
        for table in ["", "# none yet\n", "a.wav\t-\tsilence\t0.1\n", ""]:
            with self.subTest(table=table):
                done = self.generate(table)
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(self.made("settings.ini")) as settings:
                    self.assertEqual(settings.read(), "the player's\n")
        self.assertFalse(os.path.exists(self.made("a.wav")))


if __name__ == "__main__":
    unittest.main()
