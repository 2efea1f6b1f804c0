#!/usr/bin/python3
"""TheZorvel's entry editor heard through the Orca screen reader: opened on an
entry by its key, Orca reads the name box that takes the focus ("Entry name,
text"), which it stays silent on when the box's text changes reach it first,
and the box's text whole ("Blaster.", where Qt's own interface had it read
"Blaste."). Ctrl+Left and Ctrl+Right in the box have Orca read the word the
caret lands on, which Qt's own interface answered by spinning forever at the
end of the text; the program then still answers Tab, which Orca reads.

Skipped (exit 77) when Orca cannot start on this machine."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import a11y
import e2e
from thezorvel_a11y_e2e import PROGRAM, entry


def main():
    a11y.ensure_session()
    folder = tempfile.mkdtemp(prefix="thezorvel-orca-e2e-")
    try:
        prepare(folder)
        with a11y.screen_reader() as speechd:
            heard, by_word = open_editor(folder, speechd)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    failures = []
    if not any(text.startswith("Entry name") and "text" in text for text in heard):
        failures.append(f"Orca did not read the name box; it said {heard}")
    if "Blaster." not in heard:
        failures.append(f"Orca did not read the box's text whole; it said {heard}")
    for key, said in by_word:
        if said is None:
            failures.append(f"after {key} the program no longer answered; Orca said {by_word}")
    for failure in failures:
        print(f"FAILED: {failure}", flush=True)
    if failures:
        return 1
    print(f"passed; Orca said {heard}, then {by_word}")
    return 0


def prepare(folder):
    e2e.copy_program(PROGRAM, folder)
    os.mkdir(os.path.join(folder, "runtime"), 0o700)
    lines = [" 1 "] + entry("Blaster", "/bin/true", 1)
    with open(os.path.join(folder, "shelf.ini"), "wb") as shelf:
        shelf.write("".join(line + "\r\n" for line in lines).encode())


# How long Orca may take to read what a key did before the program counts as
# hung; Qt's own interface froze it for good at the first word key.
KEY_ANSWER_S = 30


def open_editor(folder, speechd):
    """What Orca says when the editor opens, and then for each key of a word
    by word walk through the name box and a Tab out of it (None where it
    said nothing of what was expected within KEY_ANSWER_S)."""
    env = dict(a11y.program_env(speechd), XDG_RUNTIME_DIR=os.path.join(folder, "runtime"))
    with e2e.ProgramRun(os.path.join(folder, PROGRAM), env=env) as run:
        run.wait_for_window()
        run.sleep(2000)
        before = len(speechd.texts("Orca"))
        # The box's name, then its text, whole or (as Qt's own had it) short.
        said_after(speechd, lambda: run.key("ctrl+space"), "Blaste", e2e.ANSWER_TIMEOUT_S)
        time.sleep(0.5)  # the rest of what it reads
        heard = [a11y.plain(t) for t in speechd.texts("Orca")[before:]]
        by_word = []
        # The caret starts at the end: the word there is what Orca asks first.
        for key, expected in (("Left", "Blaster"), ("Right", "Blaster"), ("Tab", "Program path")):
            settle(speechd)  # a player listens before the next key
            if key == "Tab":
                said = said_after(speechd, lambda: run.key(key), expected, KEY_ANSWER_S)
            else:
                key = "ctrl+" + key
                said = said_after(speechd, lambda: holding_ctrl(key), expected, KEY_ANSWER_S)
                release_ctrl()
            by_word.append((key, said))
            if said is None:
                break
        return heard, by_word


_held = []


def holding_ctrl(key):
    """Presses ctrl+key and keeps Ctrl down until release_ctrl(), as a hand
    does: Orca takes a caret move for a word move only while the last key it
    heard is the arrow with Ctrl, and a Ctrl let go at once can reach it
    first on a loaded machine. One xdotool holds it; the X server lets a
    client's keys go when the client ends."""
    arrow = key.split("+")[-1]
    _held.append(subprocess.Popen(["xdotool", "keydown", "Control_L", "key", arrow,
                                   "sleep", str(KEY_ANSWER_S), "keyup", "Control_L"]))


def release_ctrl():
    while _held:
        held = _held.pop()
        held.terminate()
        held.wait()


def settle(speechd, still_s=1.0, timeout=e2e.ANSWER_TIMEOUT_S):
    """Waits until Orca has said nothing new for still_s."""
    seen, since = len(speechd.texts("Orca")), time.monotonic()
    deadline = since + timeout
    while time.monotonic() < deadline and time.monotonic() - since < still_s:
        time.sleep(0.1)
        now = len(speechd.texts("Orca"))
        if now != seen:
            seen, since = now, time.monotonic()


def said_after(speechd, act, expected, timeout):
    """What Orca says after act() up to a text holding expected (None if it
    says no such thing within timeout seconds)."""
    before = len(speechd.texts("Orca"))
    act()
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        heard = [a11y.plain(t) for t in speechd.texts("Orca")[before:]]
        if any(expected in t for t in heard):
            return heard
        time.sleep(0.1)
    return None


if __name__ == "__main__":
    sys.exit(main())
