#!/usr/bin/python3
"""TheZorvel beside a screen reader. With Orca switched on under a window
manager, in the caption mode (NVDA), the moments the window takes the focus
back are heard once: closing the editor (the selected entry's name) and
cancelling the set-shelf box ("Canceled."). In mode 3, where the program
speaks through speech-dispatcher itself, quick keys leave no backlog: each
key's first text cancels what the program still had to say.

Skipped (exit 77) when Orca cannot start on this machine."""

import contextlib
import os
import shutil
import sys
import tempfile

import a11y
import e2e
from own_desktop import Unavailable, WindowManager
from thezorvel_a11y_e2e import PROGRAM, entry


def check(condition, message):
    if not condition:
        print(f"FAILED: {message}", flush=True)
        sys.exit(1)


def main():
    a11y.ensure_session()
    folder = tempfile.mkdtemp(prefix="thezorvel-reader-e2e-")
    try:
        prepare(folder)
        quick_keys_in_mode_3(folder)
        moments_under_orca(folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("passed")


def prepare(folder):
    built = os.path.dirname(e2e.program_path(PROGRAM))
    shutil.copy2(e2e.program_path(PROGRAM), folder)
    shutil.copytree(os.path.join(built, "sounds"), os.path.join(folder, "sounds"))
    os.mkdir(os.path.join(folder, "runtime"), 0o700)
    lines = [" 2 "] + entry("Blaster", "/bin/true", 1) + entry("Cobra", "/bin/true", 2)
    write(folder, "shelf.ini", lines)


def write(folder, name, lines):
    with open(os.path.join(folder, name), "wb") as out:
        out.write("".join(line + "\r\n" for line in lines).encode())


def start(folder, speechd, speechmode):
    write(folder, "progress2.ini", [f" {speechmode} ", " 2 ", ""])
    env = dict(a11y.program_env(speechd), XDG_RUNTIME_DIR=os.path.join(folder, "runtime"))
    return e2e.ProgramRun(os.path.join(folder, PROGRAM), env=env)


def quick_keys_in_mode_3(folder):
    with a11y.PrivateSpeechd() as speechd, start(folder, speechd, 3) as run:
        listening = a11y.Listening(speechd, PROGRAM)
        run.wait_for_window()
        check(listening.heard("Blaster"), f"no first entry: {listening.texts()}\n{run.output()}")
        listening.mark()
        run.key(*["Down", "Up"] * 6, delay_ms=90)  # each goes to the other shelf
        said = listening.settled()
        check(said is not None and len(said) >= 12, f"12 keys said {said}")
        left = speechd.texts_since_cancel(PROGRAM)
        check(len(left) <= 2, f"after the last key {len(left)} texts could still be heard: {left}")


def moments_under_orca(folder):
    with contextlib.ExitStack() as desktop:
        try:
            desktop.enter_context(WindowManager(folder))
        except Unavailable as reason:
            a11y.skip(str(reason))
        speechd = desktop.enter_context(a11y.screen_reader(switched_on=True))
        run = desktop.enter_context(start(folder, speechd, 1))
        listening = a11y.Listening(speechd, PROGRAM, "Orca")
        run.wait_for_window()
        check(listening.settled() is not None, "the greeting never ended")
        step = lambda keys, words: press(run, listening, keys, words)
        step(["ctrl+space"], "Entry name")
        heard_once(run, listening, "Blaster")
        step(["ctrl+space"], "Entry name")
        step(["Tab"] * 8, "Set shelf push button")
        step(["Return"], "Set shelf dialog")
        heard_once(run, listening, "Canceled.")


def press(run, listening, keys, words):
    problem = listening.after_keys(run, keys, words)
    check(not problem, problem)


def heard_once(run, listening, words):
    problem = listening.once_after_escape(run, words, PROGRAM)
    check(not problem, problem)


if __name__ == "__main__":
    main()
