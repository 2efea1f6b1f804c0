#!/usr/bin/python3
"""Velloq's caption mode while a screen reader comes and goes, with the
desktop's screen-reader switch on. Orca started while Velloq runs registers
for focus moves about a second after its start, but first speaks some four
seconds after it: a box opened in between has its question said by Velloq,
and so has the canceled box's outcome. Likewise for a box opened just after
Orca was killed. A text heard twice is better than one heard by nobody.

Prints Orca's start as measured here: when it registered its focus listener
and when it first spoke, in seconds after its start.

Skipped (exit 77) when Orca cannot start on this machine."""

import contextlib
import os
import shutil
import time

import a11y
import e2e
from own_desktop import Unavailable, WindowManager
from velloq_e2e import PROGRAM, program_folder

LOAD_QUESTION = "Type the file name you wish to load, and press Enter. Leave blank to cancel."
CANCELED = "Load canceled."
# Longer than any moment a text takes to reach speech-dispatcher, far shorter
# than Orca's own start.
SAID_WITHIN_S = 1.0
GRACE_S = 6  # how long a reader that appears is listed before it counts


def main():
    a11y.ensure_session()
    folder = program_folder(settings=(1, 3))
    os.mkdir(os.path.join(folder, "runtime"), 0o700)
    try:
        with contextlib.ExitStack() as desktop:
            try:
                desktop.enter_context(WindowManager(folder))
                desktop.enter_context(a11y.AccessibilityBus())
                speechd = desktop.enter_context(a11y.PrivateSpeechd())
            except (Unavailable, a11y.Unavailable) as reason:
                a11y.skip(str(reason))
            a11y.switch_screen_reader(True)  # as a desktop does as it starts its reader
            reader_comes_and_goes(desktop, folder, speechd)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("passed")


def reader_comes_and_goes(desktop, folder, speechd):
    env = dict(a11y.program_env(speechd), XDG_RUNTIME_DIR=os.path.join(folder, "runtime"))
    listening = a11y.Listening(speechd, PROGRAM, "Orca")
    run = desktop.enter_context(e2e.ProgramRun(os.path.join(folder, PROGRAM), env=env))
    run.wait_for_window()
    a11y.check(listening.heard("Welcome"), f"no greeting: {listening.texts()}\n{run.output()}")
    a11y.check(listening.settled() is not None, "the greeting never ended")
    run.key("Down", "Down", "Down")  # to "Load game": Save is passed over, no mission yet
    a11y.check(listening.heard("Load game"), f"no menu item: {listening.texts()}")

    try:
        orca = desktop.enter_context(a11y.Orca(speechd, ready=False))
    except a11y.Unavailable as reason:
        a11y.skip(str(reason))
    a11y.check(e2e.wait_for(a11y.focus_listener_registered, 30), "Orca never registered")
    registered = time.monotonic()
    registered_s = registered - orca.started
    orca_silent = not listening.texts("Orca")
    box_said(run, listening, "just after Orca registered")
    print(f"Orca registered its focus listener {registered_s:.2f} s after its start; the box "
          f"was opened while it was {'still silent' if orca_silent else 'already speaking'}",
          flush=True)
    a11y.check(e2e.wait_for(lambda: listening.texts("Orca"), 30), "Orca never spoke")
    print(f"Orca first spoke {time.monotonic() - orca.started:.2f} s after its start", flush=True)

    time.sleep(max(0, registered + GRACE_S + 1 - time.monotonic()))  # Orca counts now
    listening.settled(still_ms=500)
    orca.kill()
    time.sleep(0.1)
    box_said(run, listening, "just after Orca was killed")


def box_said(run, listening, when):
    """Opens the load box and cancels it: its question and its outcome are
    each heard at once, whoever says them."""
    for keys, words in ((["Return"], LOAD_QUESTION), (["Escape"], CANCELED)):
        listening.mark()
        run.key(*keys)
        a11y.check(listening.heard(words, timeout=SAID_WITHIN_S),
                   f"{when}, {words!r} went to nobody: Velloq said {listening.texts(PROGRAM)}, "
                   f"Orca {listening.texts('Orca')}")
        listening.settled(still_ms=500)


if __name__ == "__main__":
    main()
