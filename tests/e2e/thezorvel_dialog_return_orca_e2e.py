#!/usr/bin/python3
"""TheZorvel's window is active for the screen reader again after a file
dialog that closed while its completion list was open. Under Orca and a
window manager: in the editor, Browse opens the file dialog, a file's path
is typed (the completion list opens on it) and Enter takes it with the list
still open. Orca must read the editor's button as the focus comes back,
read the focus moving (Shift+Tab) and the editor closing (Escape) as
before, and the accessibility bus must show the program's frame active.
Qt passed the window's activation over in about one round in three: the
sequence runs ten times.

Skipped (exit 77) when Orca cannot start on this machine."""

import os
import shutil
import tempfile

import a11y
import e2e
from thezorvel_a11y_e2e import PROGRAM, entry
from thezorvel_reader_e2e import write

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

NAME = "Racer"
ROUNDS = 10


def main():
    a11y.ensure_session()
    folder = tempfile.mkdtemp(prefix="thezorvel-dialog-return-e2e-")
    try:
        prepare(folder)
        with a11y.program_under_orca(folder, PROGRAM) as (run, speechd):
            listening = a11y.Listening(speechd, PROGRAM, "Orca")
            run.wait_for_window()
            a11y.check(listening.settled() is not None, "the greeting never ended")
            for number in range(1, ROUNDS + 1):
                file_taken_from_the_list(run, listening, folder, number)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("passed")


def prepare(folder):
    e2e.copy_program(PROGRAM, folder)
    os.mkdir(os.path.join(folder, "runtime"), 0o700)
    # Two names that share a beginning: the completion list opens on them.
    for name in ("racer.sh", "racing.sh"):
        write(folder, name, ["#!/bin/sh"])
    write(folder, "progress2.ini", [" 1 ", " 2 ", ""])
    write(folder, "shelf.ini", [" 1 "] + entry(NAME, "/bin/true", 1))


def file_taken_from_the_list(run, listening, folder, number):
    where = f"round {number}"
    press(run, listening, ["ctrl+space"], "Entry name", where)
    press(run, listening, ["Tab", "Tab"], "Browse for program", where)
    press(run, listening, ["Return"], "Choose the program to start", where)
    listening.mark()
    run.type(os.path.join(folder, "racer.sh"))
    run.sleep(1000)  # the completion list opens on the name typed
    listening.mark()
    run.key("Return")  # taken with the list open
    a11y.check(e2e.wait_for(lambda: dialog_gone(run)),
               f"{where}: the dialog never closed: the focus is on {focused_window()}, "
               f"heard {listening.texts()}")
    a11y.check(listening.heard("Browse for program"),
               f"{where}: the editor's button never read after the dialog: {listening.texts()}")
    a11y.check(e2e.wait_for(lambda: frame_active(run)),
               f"{where}: the program's frame is not active on the accessibility bus")
    # Focus moves and the window's own changes are read in the program again.
    press(run, listening, ["shift+Tab"], "Program path", where)
    press(run, listening, ["Escape"], "frame", where)


def press(run, listening, keys, words, where=""):
    problem = listening.after_keys(run, keys, words)
    a11y.check(not problem, f"{where}: {problem}" if where else problem)


def focused_window():
    window = e2e.xdotool("getwindowfocus")[1]
    return f"{window} {e2e.xdotool('getwindowname', window)[1]!r}"


def dialog_gone(run):
    return e2e.xdotool("getwindowfocus")[1] == run.window


def frame_active(run):
    """Whether the program's frame says it is the active window over the
    accessibility bus."""
    app = find_application()
    if app is None:
        return False
    for i in range(app.get_child_count()):
        frame = app.get_child_at_index(i)
        if frame is not None and frame.get_role() == Atspi.Role.FRAME and \
                frame.get_state_set().contains(Atspi.StateType.ACTIVE):
            return True
    return False


def find_application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == PROGRAM:
            return app
    return None


if __name__ == "__main__":
    main()
