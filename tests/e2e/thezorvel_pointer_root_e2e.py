#!/usr/bin/python3
"""TheZorvel with the X keyboard focus at PointerRoot, as without a window
manager or with the focus following the pointer: the keys reach the window
under the pointer, and each entry moved to is still named (here in the
caption mode with no screen reader, read as the window's title), though Qt
no longer counts the program active once the focus left its window."""

import ctypes
import os
import tempfile
import unittest

import e2e
from thezorvel_a11y_e2e import PROGRAM, entry

POINTER_ROOT = 1
REVERT_TO_POINTER_ROOT = 1


def focus_to_pointer_root():
    """Sets the X keyboard focus to PointerRoot, as a desktop without a window
    manager has it."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    display = ctypes.c_void_p(x11.XOpenDisplay(None))
    if not display:
        raise RuntimeError("no X display")
    x11.XSetInputFocus(display, ctypes.c_ulong(POINTER_ROOT), REVERT_TO_POINTER_ROOT,
                       ctypes.c_ulong(0))
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)


class PointerRootTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="thezorvel-pointer-root-e2e-")
        self.folder = self.dir.name
        e2e.copy_program(PROGRAM, self.folder)
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = {"XDG_RUNTIME_DIR": runtime}
        self.write("progress2.ini", [" 1 ", " 2 ", ""])  # speech through the caption
        self.write("shelf.ini", [" 2 "] + entry("Racer", "/bin/true", 1) +
                   entry("Cobra", "/bin/true", 2))

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, lines):
        with open(os.path.join(self.folder, name), "wb") as out:
            out.write("".join(line + "\r\n" for line in lines).encode())

    def test_each_entry_moved_to_is_named_with_the_focus_at_pointer_root(self):
        with e2e.ProgramRun(os.path.join(self.folder, PROGRAM), env=self.env) as run:
            run.wait_for_window()
            title = lambda: e2e.xdotool("getwindowname", run.window)[1]
            self.assertTrue(e2e.wait_for(lambda: title() == "Racer"), title())
            e2e.xdotool("mousemove", "--window", run.window, 40, 40)
            focus_to_pointer_root()
            run.sleep(1000)  # Qt has counted the program inactive by now
            for key, name in (("Down", "Cobra"), ("Up", "Racer")):
                run.key(key)
                self.assertTrue(e2e.wait_for(lambda: title() == name, timeout=5),
                                f"after {key}: title {title()!r}\n{run.output()}")


if __name__ == "__main__":
    e2e.ensure_xvfb()
    unittest.main()
