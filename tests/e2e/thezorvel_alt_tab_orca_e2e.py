#!/usr/bin/python3
"""TheZorvel left and come back to with Alt+Tab under openbox, with Orca
switched on, in the caption mode (NVDA), beside a window Orca cannot read
(an xmessage): Orca then never learns of the other window, so whatever it
hears of TheZorvel's frame while the player is there comes from TheZorvel.

openbox grabs the keyboard while Alt is held after Tab, and lets it go just
before it moves the focus on: TheZorvel gets the focus back for a moment
that is never the player's. Nothing of TheZorvel may be heard in the other
window (a name of its own, or Orca reading its frame there), and every
return says the selected entry's name exactly once: from rest, just after a
move (the name falling due while the switcher is open) and straight back
(away for 0.2 s).

Skipped (exit 77) when Orca or openbox cannot start on this machine."""

import os
import shutil
import tempfile
import time

import a11y
import e2e
from thezorvel_a11y_e2e import PROGRAM
from thezorvel_reader_e2e import write

TONE = os.path.join(os.environ.get("E2E_BUILD_DIR", ""), "tests", "thezorvel", "fixtures",
                    "tone.mp3")  # two seconds of 440 Hz
NAMES = {"Up": "Racer", "Down": "Cobra"}  # the entry each key selects
ROUNDS = 3
QUICK_AWAY_S = 0.2
ALT_HELD_S = 0.3


def main():
    a11y.ensure_session()
    folder = tempfile.mkdtemp(prefix="thezorvel-alt-tab-e2e-")
    try:
        prepare(folder)
        with a11y.program_under_orca(folder, PROGRAM, unread_window()) as (run, speechd):
            listening = a11y.Listening(speechd, PROGRAM, "Orca")
            run.wait_for_window()
            a11y.check(listening.heard(NAMES["Up"]), f"no first entry: {listening.texts()}")
            a11y.check(listening.settled() is not None, "the greeting never ended")
            for number in range(1, ROUNDS + 1):
                for key in ("Down", "Up"):
                    where = f"round {number}, after {key}"
                    away_and_back(run, listening, [key], NAMES[key], f"{where}, mid-fade")
                    away_and_back(run, listening, [], NAMES[key], f"{where}, at rest")
                    straight_back(run, listening, NAMES[key], f"{where}, straight back")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("passed")


def prepare(folder):
    e2e.copy_program(PROGRAM, folder)
    os.mkdir(os.path.join(folder, "runtime"), 0o700)
    shutil.copy2(TONE, os.path.join(folder, "tone.mp3"))
    write(folder, "progress2.ini", [" 1 ", " 2 ", ""])
    entries = [entry(NAMES["Up"], 1), entry(NAMES["Down"], 2)]
    write(folder, "shelf.ini", [" 2 "] + [line for lines in entries for line in lines])


def entry(name, shelf):
    return [name, "/bin/true", "", "tone.mp3", "", f" {shelf} ", "", "", " 1 ", " 0 "]


def unread_window():
    """An xmessage: a window with no accessibility, for Alt+Tab to go to."""
    return a11y.OtherWindow(["xmessage", "-title", a11y.OTHER_TITLE, "-geometry", "+700+600",
                             "Elsewhere"])


def focus_is(run, ours):
    return (e2e.xdotool("getwindowfocus")[1] == run.window) == ours


def alt_tab(keys_first=()):
    """Alt+Tab as a hand types it: Alt held a moment after Tab, which openbox
    keeps the keyboard grabbed for. The keys first go in the same command,
    so that a loaded machine cannot part them from the Alt+Tab."""
    first = ["key", "--delay", "50", *keys_first] if keys_first else []
    e2e.xdotool(*first, "keydown", "Alt_L", "key", "Tab", "sleep", ALT_HELD_S, "keyup", "Alt_L")


def leave(run, listening, keys_first, where):
    listening.mark()
    alt_tab(keys_first)
    a11y.check(e2e.wait_for(lambda: focus_is(run, False)), f"{where}: Alt+Tab never left")


def come_back(run, where):
    alt_tab()
    a11y.check(e2e.wait_for(lambda: focus_is(run, True)), f"{where}: Alt+Tab never came back")


def nothing_heard_away(listening, name, where):
    """Once all is said in the other window: not the name from the program
    (what the key itself said came before the leaving), nor Orca reading its
    frame there."""
    a11y.check(listening.settled() is not None, f"{where}: speech never settled away")
    own = [text for text in listening.texts(PROGRAM) if name in text]
    read = [text for text in listening.texts("Orca")
            if name in text or "Zorvel" in text or "frame" in text]
    a11y.check(not own and not read,
               f"{where}: away, the program said {own}, Orca read {read}")


def heard_once_back(listening, name, where):
    a11y.check(listening.heard(name), f"{where}: coming back, no {name!r}: {listening.texts()}")
    said = listening.settled()
    a11y.check(said is not None, f"{where}: speech never settled after the return")
    carrying = [text for text in said if name in text]
    a11y.check(len(carrying) == 1,
               f"{where}: coming back, {name!r} heard {len(carrying)} times: the program said "
               f"{listening.texts(PROGRAM)}, Orca {listening.texts('Orca')}")


def away_and_back(run, listening, keys_first, name, where):
    leave(run, listening, keys_first, where)
    nothing_heard_away(listening, name, where)
    listening.mark()
    come_back(run, where)
    heard_once_back(listening, name, where)


def straight_back(run, listening, name, where):
    leave(run, listening, [], where)
    time.sleep(QUICK_AWAY_S)
    come_back(run, where)
    heard_once_back(listening, name, where)


if __name__ == "__main__":
    main()
