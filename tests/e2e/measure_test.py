#!/usr/bin/python3
"""The audio measurement of the end-to-end helper, on files of known content."""

import array
import contextlib
import io
import json
import math
import os
import tempfile
import unittest

import e2e

RATE = 22050


def frames_for(ms):
    return round(RATE * ms / 1000)


def write_raw(path, pieces, sample="s16", channels=2):
    """pieces: [(ms, amplitude)], a 440 Hz tone (or silence at 0) each."""
    values = []
    for ms, amplitude in pieces:
        for n in range(frames_for(ms)):
            # A quarter-period offset: every piece starts at its full amplitude.
            v = amplitude * math.cos(2 * math.pi * 440 * n / RATE)
            values.extend([v] * channels)
    if sample == "s16":
        data = array.array("h", (round(v * 32767) for v in values))
    else:
        data = array.array("f", values)
    with open(path, "wb") as out:
        out.write(data.tobytes())


class MeasureTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "audio.raw")

    def tearDown(self):
        self.dir.cleanup()

    def test_silence_and_sound_below_the_threshold_are_silent(self):
        for pieces in ([(500, 0)], [(500, 0.005)], []):
            write_raw(self.path, pieces)
            m = e2e.measure(self.path)
            self.assertTrue(m.silent, pieces)
            self.assertIsNone(m.start_ms)
            self.assertEqual(m.segments, [])

    def test_start_end_and_length_of_a_tone(self):
        write_raw(self.path, [(250, 0), (300, 0.5), (450, 0)])
        m = e2e.measure(self.path)
        self.assertFalse(m.silent)
        self.assertAlmostEqual(m.duration_ms, 1000, delta=0.1)
        self.assertAlmostEqual(m.start_ms, 250, delta=0.1)
        self.assertAlmostEqual(m.end_ms, 550, delta=0.5)
        self.assertAlmostEqual(m.peak, 0.5, delta=0.001)

    def test_gaps_split_segments_only_when_long_enough(self):
        write_raw(self.path, [(100, 0), (200, 0.3), (50, 0), (100, 0.3), (300, 0), (100, 0.3)])
        segments = e2e.measure(self.path, min_gap_ms=100).segments
        self.assertEqual(len(segments), 2)
        self.assertAlmostEqual(segments[0][0], 100, delta=0.1)
        self.assertAlmostEqual(segments[0][1], 450, delta=0.5)
        self.assertAlmostEqual(segments[1][0], 750, delta=0.1)

    def test_float_mono_files_and_a_trailing_partial_frame(self):
        write_raw(self.path, [(100, 0), (100, 0.8)], sample="f32", channels=1)
        with open(self.path, "ab") as out:
            out.write(b"\x01\x02")  # a write cut short by a killed program
        m = e2e.measure(self.path, e2e.AudioFormat(RATE, 1, "f32"))
        self.assertAlmostEqual(m.start_ms, 100, delta=0.1)
        self.assertAlmostEqual(m.peak, 0.8, delta=0.001)

    def test_one_loud_channel_is_sound(self):
        data = array.array("h", [0, 0] * frames_for(50) + [0, 20000] * frames_for(50))
        with open(self.path, "wb") as out:
            out.write(data.tobytes())
        self.assertAlmostEqual(e2e.measure(self.path).start_ms, 50, delta=0.1)

    def test_command_line_prints_the_measurement(self):
        write_raw(self.path, [(100, 0), (100, 0.5)])
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            self.assertEqual(e2e.main(["measure", self.path]), 0)
        self.assertAlmostEqual(json.loads(out.getvalue())["start_ms"], 100, delta=0.1)


if __name__ == "__main__":
    unittest.main()
