#!/usr/bin/python3
"""Velloq's caption-and-keystroke speech (mode 2) with the Orca screen reader
running: the accessibility layer then holds every key for Orca and hands it
back later, and the program must still never act on the Ctrl+Shift+T it types
after each text. One Down speaks one item; Tab then leaves the mode.

Skipped (exit 77) when Orca cannot start on this machine."""

import os
import shutil
import time

import a11y
import e2e
from velloq_e2e import PROGRAM, program_folder

TITLE = "Brelin's Velloq (v1.3b)"


def main():
    a11y.ensure_session()
    folder = program_folder(settings=(2, 3))
    try:
        with a11y.screen_reader() as speechd:
            run_program(folder, speechd)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("passed")


def run_program(folder, speechd):
    texts = lambda: speechd.texts(PROGRAM)
    # Its own lock folder: a Velloq running elsewhere is no previous instance.
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(a11y.program_env(speechd), XDG_RUNTIME_DIR=runtime)
    with e2e.ProgramRun(os.path.join(folder, PROGRAM), env=env) as run:
        run.wait_for_window()
        a11y.check(e2e.wait_for(lambda: any(t.startswith("Welcome") for t in texts())),
                   f"no greeting reached speech-dispatcher: {texts()}\n{run.output()}")
        settled = quiet(texts)
        run.key("Down")
        a11y.check(e2e.wait_for(lambda: len(texts()) > len(settled)), "Down spoke nothing")
        after_down = quiet(texts)
        a11y.check(after_down[len(settled):] == ["How to play"],
                   f"one Down spoke {after_down[len(settled):]}")
        run.key("Tab")
        a11y.check(e2e.wait_for(lambda: e2e.xdotool("getwindowname", run.window)[1] == TITLE),
                   f"Tab did not leave the mode; the caption is "
                   f"{e2e.xdotool('getwindowname', run.window)[1]!r}")
        a11y.check(quiet(texts) == after_down, f"texts after Tab: {texts()[len(after_down):]}")


def quiet(texts, still_ms=1500, timeout=e2e.ANSWER_TIMEOUT_S):
    """The texts once none has come for still_ms: a program typing its own
    keys back into itself never gets there."""
    seen, since = texts(), time.monotonic()
    deadline = since + timeout
    while time.monotonic() < deadline:
        time.sleep(0.1)
        now = texts()
        if now != seen:
            seen, since = now, time.monotonic()
        elif (time.monotonic() - since) * 1000 >= still_ms:
            return seen
    a11y.check(False, f"speech never settled: {len(seen)} texts, the last {seen[-5:]}")


if __name__ == "__main__":
    main()
