#!/usr/bin/python3
"""scripts/play.sh as a player runs it, under Xvfb with SDL's dummy audio
driver: each of the four names starts its program in its program folder (the
script's own process becomes the program) and the program's window shows; an
unknown name fails at once and lists the four. Its build is of what playing
needs: the programs, their folders and the scenario runner, no test or
benchmark.

The script's set-up step runs for real; CTest runs this test alone after the
build, so that step finds nothing to do. The program folders are the build's
own: whatever a run writes there is put back as it was."""

import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PLAY = os.path.join(ROOT, "scripts", "play.sh")
BUILD = os.path.join(ROOT, "build")
PROGRAMS = ["turvane", "velloq", "ombrisa", "thezorvel"]
CMAKE = shutil.which("cmake") or "/usr/bin/cmake"


def top_files(folder):
    """The folder's own files (not its subfolders) with their content."""
    files = {}
    for entry in os.scandir(folder):
        if entry.is_file(follow_symlinks=False):
            with open(entry.path, "rb") as source:
                files[entry.name] = source.read()
    return files


@contextlib.contextmanager
def kept_as_it_was(folder):
    """Puts the folder's files back as they were: a player's settings and saved
    games there outlive the test."""
    before = top_files(folder)
    try:
        yield
    finally:
        after = top_files(folder)
        for name in after.keys() - before.keys():
            os.remove(os.path.join(folder, name))
        for name, content in before.items():
            if after.get(name) != content:
                with open(os.path.join(folder, name), "wb") as out:
                    out.write(content)


def wait_for_window(process, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None:
            return None
        rc, found = e2e.xdotool("search", "--onlyvisible", "--pid", process.pid)
        if rc == 0 and found:
            return found.split()[0]
        time.sleep(0.05)
    return None


def end(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


class PlayScriptTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="play-script-")
        # Its own lock folder: a copy running elsewhere is no previous instance.
        runtime = os.path.join(self.scratch.name, "runtime")
        os.mkdir(runtime, 0o700)
        # cmake through a stand-in on the PATH that notes its arguments first.
        shims = os.path.join(self.scratch.name, "bin")
        os.mkdir(shims)
        self.cmake_calls = os.path.join(self.scratch.name, "cmake-calls")
        with open(os.path.join(shims, "cmake"), "w") as shim:
            shim.write(f'#!/bin/sh\necho "$*" >>{self.cmake_calls}\nexec {CMAKE} "$@"\n')
        os.chmod(os.path.join(shims, "cmake"), 0o755)
        self.env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=runtime,
                        PATH=shims + os.pathsep + os.environ["PATH"])
        self.env.pop("QT_QPA_PLATFORM", None)  # the real window, on the X server

    def tearDown(self):
        self.scratch.cleanup()

    def play(self, name):
        """Runs play.sh NAME until its window shows; returns the process, its
        window (None if none showed) and the seconds that took."""
        log = open(os.path.join(self.scratch.name, f"{name}.log"), "wb")
        self.addCleanup(log.close)
        started = time.monotonic()
        process = subprocess.Popen(["bash", PLAY, name], env=self.env, stdout=log,
                                   stderr=subprocess.STDOUT, start_new_session=True)
        self.addCleanup(end, process)
        window = wait_for_window(process, timeout=120)
        return process, window, time.monotonic() - started

    def output(self, name):
        with open(os.path.join(self.scratch.name, f"{name}.log"), errors="replace") as log:
            return log.read()

    def test_each_name_starts_its_program_in_its_folder_with_its_window(self):
        for name in PROGRAMS:
            folder = os.path.join(BUILD, name)
            with self.subTest(name), kept_as_it_was(folder):
                process, window, seconds = self.play(name)
                try:
                    self.assertIsNotNone(window, f"no window from play.sh {name}:\n"
                                         f"{self.output(name)}")
                    self.assertEqual(os.readlink(f"/proc/{process.pid}/exe"),
                                     os.path.join(folder, name))
                    self.assertEqual(os.readlink(f"/proc/{process.pid}/cwd"), folder)
                    print(f"play.sh {name}: window after {seconds:.2f} s")
                finally:
                    end(process)  # before its folder is put back
        with open(self.cmake_calls) as calls:
            builds = [line.split() for line in calls if line.startswith("--build")]
        self.assertEqual(len(builds), len(PROGRAMS))
        for build in builds:
            self.assertIn("--target programs", " ".join(build), "play.sh builds what playing needs")

    def test_what_playing_needs_is_the_programs_their_folders_and_the_runner(self):
        # Every command the target needs, built or not.
        done = subprocess.run(["ninja", "-C", BUILD, "-t", "commands", "programs"],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        commands = done.stdout.splitlines()
        linked = {words[words.index("-o") + 1] for words in map(str.split, commands)
                  if "-o" in words and not words[words.index("-o") + 1].endswith(".o")}
        self.assertEqual(linked, {f"{name}/{name}" for name in PROGRAMS} | {"scenario"})
        for name in PROGRAMS:
            self.assertTrue(any("gen_sounds.py" in c and f"/{name}/sounds.tsv" in c
                                for c in commands), f"{name}'s sounds")
        self.assertFalse([c for c in commands if "gtest" in c or "benchmark" in c],
                         "no test or benchmark is built to play")

    def test_an_unknown_name_fails_and_lists_the_four(self):
        done = subprocess.run(["bash", PLAY, "tetris"], env=self.env, capture_output=True,
                              text=True, timeout=30)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("tetris", done.stderr)
        for name in PROGRAMS:
            self.assertIn(name, done.stderr)
        self.assertEqual(done.stdout, "", "nothing is set up or built for an unknown name")


if __name__ == "__main__":
    build = os.environ.get("E2E_BUILD_DIR")
    if build and not os.path.samefile(build, BUILD):
        sys.exit(f"play.sh plays from {BUILD}, not from this build folder {build}")
    e2e.ensure_xvfb()
    unittest.main()
