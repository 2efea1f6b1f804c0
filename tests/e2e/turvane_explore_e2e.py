#!/usr/bin/python3
"""Turvane's relative mouse for real under Xvfb: after a new game on the
fixture map, xdotool moves the real pointer over the real window; the game
parks it back at the screen centre after every movement, and the cursor
sounds and coordinates start as the cursor crosses onto a new tile. It runs
from a copy of its program folder, so what it writes stays out of the build."""

import os
import shutil
import tempfile
import unittest

import e2e

FIXTURE_MAP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "turvane",
                           "scenario", "fixtures", "explore_map.txt")


def screen_size():
    _, text = e2e.xdotool("getdisplaygeometry")
    width, height = text.split()
    return int(width), int(height)


def pointer_at():
    _, text = e2e.xdotool("getmouselocation", "--shell")
    fields = dict(line.split("=", 1) for line in text.splitlines() if "=" in line)
    return int(fields["X"]), int(fields["Y"])


class TurvaneMouseTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="turvane-mouse-e2e-")
        e2e.copy_program("turvane", self.dir.name)
        shutil.copy2(FIXTURE_MAP, os.path.join(self.dir.name, "map1.txt"))
        self.runtime = os.path.join(self.dir.name, "runtime")
        os.mkdir(self.runtime, 0o700)

    def tearDown(self):
        self.dir.cleanup()

    def wait_for_parking(self, centre):
        e2e.wait_for(lambda: pointer_at() == centre)
        self.assertEqual(pointer_at(), centre, "the pointer was not parked at the centre")

    def test_the_pointer_stays_parked_and_new_tiles_are_heard(self):
        width, height = screen_size()
        centre = (width // 2, height // 2)
        program = os.path.join(self.dir.name, "turvane")
        with e2e.ProgramRun(program, env={"XDG_RUNTIME_DIR": self.runtime}) as run:
            run.wait_for_window()
            run.sleep(4000)
            # New game: map 1 (the fixture), traditional, easy.
            for key, pause in (("Tab", 400), ("Return", 2000), ("Return", 3200),
                               ("Return", 3200), ("Return", 3000)):
                run.key(key)
                run.sleep(pause)
            _, geometry = e2e.xdotool("getwindowgeometry", "--shell", run.window)
            fields = dict(line.split("=", 1) for line in geometry.splitlines() if "=" in line)
            self.assertEqual((int(fields["WIDTH"]), int(fields["HEIGHT"])), (width, height),
                             "the window covers the screen, so the parked pointer is over it")
            self.wait_for_parking(centre)

            run.wait_for_quiet()  # the new game's phrases have been heard
            quiet_from = run.audio_ms()
            run.sleep(1500)
            moved_at = run.audio_ms()
            # 60 pixels east: from column 2 into column 3.
            run.mousemove(centre[0] + 60, centre[1])
            self.wait_for_parking(centre)
            run.sleep(1500)
            # On across the map, a tile at a time, each movement parked again.
            for _ in range(4):
                run.mousemove(centre[0] + 45, centre[1])
                self.wait_for_parking(centre)
                run.sleep(700)
            # Over a game in progress Enter needs "exit game" chosen: a key
            # other than Tab speaks the item, and no item wraps to the last.
            run.key("Escape")
            run.sleep(300)
            run.key("Up")
            run.sleep(300)
            run.key("Return")
            self.assertEqual(run.wait(), 0, run.output())
        sound = run.measure()
        before = [s for s in sound.segments if s[1] > quiet_from and s[0] < moved_at]
        self.assertFalse(before, f"sound before the mouse moved: {sound.segments}")
        after = [s for s in sound.segments if s[0] >= moved_at]
        self.assertTrue(after, f"nothing heard after the mouse moved: {sound.segments}")


if __name__ == "__main__":
    e2e.ensure_xvfb()
    unittest.main()
