#!/usr/bin/python3
"""Velloq's caption mode beside a screen reader, or without one. With Orca
switched on under a window manager, the greeting is heard once, and so is
the moment the window takes the focus back from the time-travel, save and
load boxes: Orca reads the
window's title, which holds Velloq's answer, and Velloq says nothing more.
With no screen reader running, nothing reads the boxes, even with the
desktop's screen-reader switch on: the load box's question then reaches
speech-dispatcher from Velloq itself.

Skipped (exit 77) when Orca cannot start on this machine."""

import contextlib
import os
import shutil

import a11y
import e2e
from own_desktop import Unavailable, WindowManager
from velloq_e2e import PROGRAM, program_folder

LOAD_QUESTION = "Type the file name you wish to load, and press Enter. Leave blank to cancel."


def main():
    a11y.ensure_session()
    folder = program_folder(settings=(1, 3))
    os.mkdir(os.path.join(folder, "runtime"), 0o700)
    try:
        without_screen_reader(folder)
        with_screen_reader(folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("passed")


def start(folder, speechd):
    env = dict(a11y.program_env(speechd), XDG_RUNTIME_DIR=os.path.join(folder, "runtime"))
    return e2e.ProgramRun(os.path.join(folder, PROGRAM), env=env)


def without_screen_reader(folder):
    with a11y.accessibility_bus(), a11y.PrivateSpeechd() as speechd:
        a11y.switch_screen_reader(True)  # on, as a desktop leaves it when its reader crashed
        listening = a11y.Listening(speechd, PROGRAM)
        with start(folder, speechd) as run:
            run.wait_for_window()
            a11y.check(listening.heard("Welcome"),
                       f"no greeting: {listening.texts()}\n{run.output()}")
            run.key("Down", "Down", "Down", "Return")  # Save is passed over: no mission yet
            a11y.check(listening.heard(LOAD_QUESTION),
                       f"the load box's question was not said: {listening.texts()}")


def with_screen_reader(folder):
    with contextlib.ExitStack() as desktop:
        try:
            desktop.enter_context(WindowManager(folder))
        except Unavailable as reason:
            a11y.skip(str(reason))
        speechd = desktop.enter_context(a11y.screen_reader(switched_on=True))
        run = desktop.enter_context(start(folder, speechd))
        listening = a11y.Listening(speechd, PROGRAM, "Orca")
        run.wait_for_window()
        said = listening.settled()
        a11y.check(said is not None, "the greeting never ended")
        greetings = [text for text in said if "Welcome" in text]
        a11y.check(len(greetings) == 1,
                   f"the greeting was heard {len(greetings)} times: {PROGRAM} said "
                   f"{listening.texts(PROGRAM)}, Orca {listening.texts('Orca')}")
        step = lambda keys, words: press(run, listening, keys, words)
        step(["Down", "Down", "Return"], "Choose your mission")
        step(["Return"], "Mission 1")
        step(["Return"], "Arrow for back story")
        step(["Return"], "Your eye opens")
        step(["space"], "Time travel dialog")
        heard_once(run, listening, "Time jump aborted.")
        step(["Escape"], "Main menu")
        step(["Down", "Down", "Down"], "Save current game")
        step(["Return"], "Save game dialog")
        heard_once(run, listening, "Save canceled.")
        step(["Down"], "Load game")
        step(["Return"], "Load game dialog")
        heard_once(run, listening, "Load canceled.")


def press(run, listening, keys, words):
    problem = listening.after_keys(run, keys, words)
    a11y.check(not problem, problem)


def heard_once(run, listening, words):
    problem = listening.once_after_escape(run, words, PROGRAM)
    a11y.check(not problem, problem)


if __name__ == "__main__":
    main()
