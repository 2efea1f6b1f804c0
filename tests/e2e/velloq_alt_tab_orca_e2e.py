#!/usr/bin/python3
"""Velloq left and come back to with Alt+Tab under openbox, with Orca
switched on, in the caption mode ("Screen reader"), beside a window Orca
cannot read (an xmessage), as TheZorvel's test does. openbox gives the
window the focus back for a moment as its switcher lets go: nothing of
Velloq may be heard in the other window (a text of its own, or Orca reading
its frame there), and a return says the menu item the title holds once.

Skipped (exit 77) when Orca or openbox cannot start on this machine."""

import os
import shutil

import a11y
from thezorvel_alt_tab_orca_e2e import unread_window, come_back, leave
from velloq_e2e import PROGRAM, program_folder

ROUNDS = 2
ITEMS = {"Down": "Play the game", "Up": "How to play"}  # the item each key moves to


def main():
    a11y.ensure_session()
    folder = program_folder(settings=(1, 3))
    os.mkdir(os.path.join(folder, "runtime"), 0o700)
    try:
        with a11y.program_under_orca(folder, PROGRAM, unread_window()) as (run, speechd):
            listening = a11y.Listening(speechd, PROGRAM, "Orca")
            run.wait_for_window()
            a11y.check(listening.heard("Welcome"), f"no greeting: {listening.texts()}")
            a11y.check(listening.settled() is not None, "the greeting never ended")
            problem = listening.after_keys(run, ["Down"], ITEMS["Up"])  # the menu's first item
            a11y.check(not problem, problem)
            for number in range(1, ROUNDS + 1):
                for key, item in ITEMS.items():
                    where = f"round {number}, on {item!r}"
                    problem = listening.after_keys(run, [key], item)
                    a11y.check(not problem, problem)
                    a11y.check(listening.settled() is not None, f"{where}: never settled")
                    leave(run, listening, [], where)
                    nothing_heard_away(listening, item, where)
                    problem = listening.once_after(lambda: come_back(run, where), item, PROGRAM)
                    a11y.check(not problem, f"{where}: coming back, {problem}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("passed")


def nothing_heard_away(listening, item, where):
    """Once all is said in the other window: nothing from the program, nor
    Orca reading its frame there (Orca's echo of the keys aside)."""
    a11y.check(listening.settled() is not None, f"{where}: speech never settled away")
    read = [text for text in listening.texts("Orca")
            if item in text or "Velloq" in text or "frame" in text]
    a11y.check(not listening.texts(PROGRAM) and not read,
               f"{where}: away, the program said {listening.texts(PROGRAM)}, Orca read {read}")


if __name__ == "__main__":
    main()
