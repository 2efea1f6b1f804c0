#!/usr/bin/python3
"""A player's files in the program folders outlive every rebuild: saved
games, settings, shelves, progress files, logs and a map made in an editor
keep their content through a fresh configure and a clean rebuild of all the
folders' data (maps and recordings).

The rebuild happens in a scratch build folder of these sources (only the
program folders' data is built, with the recordings' cache of the build under
test, so nothing is spoken anew), so the build under test is left alone.

Environment: SOURCE_DIR (the sources), BUILD_DIR (the build under test)."""

import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE = os.environ["SOURCE_DIR"]
BUILD = os.environ["BUILD_DIR"]
PROGRAMS = ["turvane", "velloq", "ombrisa", "thezorvel"]

# What players leave in the program folders, as each program names it.
PLAYER_FILES = {
    "turvane": ["slot1", "slot6", "settings.ini", "instancelog.txt", "hsSD2-3.txt",
                "output.txt"],
    "velloq": ["progress.ini", "myversion.txt", "debuglog.txt", "map3", "before the guards"],
    "ombrisa": ["progress.ini", "settings.ini", "myversion.txt"],
    "thezorvel": ["shelf.ini", "progress2.ini", "debuglog.txt", "music/theme.mp3"],
}


def cmake(*args):
    done = subprocess.run(["cmake", *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"cmake {' '.join(args)} failed:\n{done.stdout}\n{done.stderr}")


class RebuildKeepsPlayerFilesTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="rebuild-")
        self.addCleanup(self.scratch.cleanup)
        self.build = os.path.join(self.scratch.name, "build")
        self.configure()
        # The recordings' cache of the build under test: the rebuild copies
        # rather than speaks.
        for program in PROGRAMS:
            cache = f"{program}-sounds-cache"
            shutil.copytree(os.path.join(BUILD, "_obj", "assets", cache),
                            os.path.join(self.build, "_obj", "assets", cache))
        cmake("--build", self.build, "--target", "program_data")

    def configure(self, *extra):
        cmake(*extra, "-S", SOURCE, "-B", self.build, "-G", "Ninja",
              "-DBUILD_TESTING=OFF", "-DBUILD_BENCHMARKS=OFF")

    def player_path(self, program, name):
        return os.path.join(self.build, program, name)

    def test_a_fresh_configure_and_clean_rebuild_keep_them(self):
        written = {}
        for program, names in PLAYER_FILES.items():
            for name in names:
                path = self.player_path(program, name)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                content = f"{program}'s {name}, as the player left it\r\n".encode()
                with open(path, "wb") as out:
                    out.write(content)
                written[path] = content

        self.configure("--fresh")
        cmake("--build", self.build, "--clean-first", "--target", "program_data")

        for path, content in written.items():
            with self.subTest(path.removeprefix(self.build)):
                self.assertTrue(os.path.isfile(path), "gone")
                with open(path, "rb") as kept:
                    self.assertEqual(kept.read(), content)
        # The data was made anew beside them (the clean removed it).
        for program in PROGRAMS:
            stamp = os.path.join(self.build, "_obj", "assets", f"{program}-sounds.stamp")
            self.assertTrue(os.path.isfile(stamp), f"{program}'s recordings were not made")
        self.assertTrue(os.path.isfile(os.path.join(self.build, "velloq", "map1")))
        self.assertTrue(os.path.isfile(os.path.join(self.build, "turvane", "sounds", "0.wav")))


if __name__ == "__main__":
    unittest.main()
