#!/usr/bin/python3
"""TheZorvel driven by real keys under Xvfb: Enter starts the selected entry's
program (a helper that records its arguments and working folder), and an
entry typed into the editor opened by its key is saved to shelf.ini and then
spoken when selected (speech through the window caption, read here as the
window's title). Each test runs from a copy of the program folder."""

import os
import shutil
import tempfile
import unittest

import e2e

BUILD = os.environ.get("E2E_BUILD_DIR", "")
RECORDER = os.path.join(BUILD, "tests", "thezorvel", "launch", "zorvel_argv_recorder")


def entry(name, path, args, shelf):
    return [name, path, args, "", "", f" {shelf} ", "", "", " 1 ", " 0 "]


class TheZorvelKeysTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="thezorvel-keys-e2e-")
        self.folder = self.dir.name
        e2e.copy_program("thezorvel", self.folder)
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        self.record = os.path.join(self.folder, "record.txt")
        self.env = {"XDG_RUNTIME_DIR": runtime, "ZORVEL_RECORD": self.record}
        self.program = os.path.join(self.folder, "thezorvel")

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, lines):
        with open(os.path.join(self.folder, name), "wb") as out:
            out.write("".join(line + "\r\n" for line in lines).encode())

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as source:
            return source.read().decode()

    def test_enter_starts_the_entrys_program_with_its_arguments_in_its_folder(self):
        games = os.path.join(self.folder, "my games")
        os.mkdir(games)
        shutil.copy2(RECORDER, os.path.join(games, "racer run"))
        self.write("shelf.ini", [" 1 "] + entry("Racer", "my games/racer run", "-rom game.bin", 1))
        with e2e.ProgramRun(self.program, env=self.env) as run:
            run.wait_for_window()
            run.sleep(2000)
            run.key("Return")
            started = e2e.wait_for(lambda: os.path.exists(self.record))
        self.assertTrue(started, run.output())
        self.assertEqual(self.read("record.txt").splitlines(),
                         [f"cwd {games}", "arg -rom", "arg game.bin"])

    def test_an_entry_typed_into_the_editor_is_saved_and_spoken(self):
        self.write("progress2.ini", [" 1 ", " 2 ", ""])  # speech through the caption
        with e2e.ProgramRun(self.program, env=self.env) as run:
            run.wait_for_window()
            run.sleep(2000)
            run.key("ctrl+space")  # no entry yet: the editor opens on a new one
            run.sleep(300)
            run.type("Zapper")
            run.key("Tab")
            run.type("/bin/true")
            run.key(*["Tab"] * 10)  # on to the Add button
            run.key("Return")
            saved = e2e.wait_for(lambda: "Zapper\r\n/bin/true\r\n" in self.read("shelf.ini")
                             if os.path.exists(os.path.join(self.folder, "shelf.ini")) else False)
            run.key("Escape")  # closed, the new entry is selected and named
            named = e2e.wait_for(lambda: e2e.xdotool("getwindowname", run.window)[1] == "Zapper")
            title = e2e.xdotool("getwindowname", run.window)[1]
        self.assertTrue(saved, run.output())
        self.assertTrue(shelf_holds_one_entry(self.read("shelf.ini")))
        self.assertTrue(named, f"title {title!r}\n{run.output()}")


def shelf_holds_one_entry(text):
    lines = text.split("\r\n")
    return lines[0].strip() == "1" and lines[1:3] == ["Zapper", "/bin/true"]


if __name__ == "__main__":
    e2e.ensure_xvfb()
    unittest.main()
