#!/usr/bin/python3
"""TheZorvel beside a screen reader. With Orca switched on under a window
manager, in the caption mode (NVDA), each start gives the greeting and then
the first entry's name once each, in order; so does a start whose shelf.ini
cannot be read (the greeting, then the notice), one on a file named on the
command line (the greeting, then "Edit your new entry"), and one whose
window is first activated seconds after the first name was due (the window
manager held meanwhile, as on a loaded desktop). The moments the
window takes the focus back are heard once: closing the editor (the selected
entry's name) after the set-shelf box (cancelled or answered) or a file
dialog, cancelling the set-shelf box ("Canceled."), and coming back with
Alt+Tab from another window. Leaving, mid-fade or at rest, says nothing, and
Orca reads nothing of the program in the other window. The name, from a
Latin-1 shelf.ini, is read
from the title with the letters speech gives it. In mode 3, where the
program speaks through speech-dispatcher itself, quick keys leave no
backlog: each key's first text cancels what the program still had to say.

Skipped (exit 77) when Orca cannot start on this machine."""

import contextlib
import os
import shutil
import signal
import sys
import tempfile
import time

import a11y
import e2e
from own_desktop import Unavailable, WindowManager
from thezorvel_a11y_e2e import PROGRAM, entry


def main():
    a11y.ensure_session()
    folder = tempfile.mkdtemp(prefix="thezorvel-reader-e2e-")
    try:
        prepare(folder)
        start_without_reader(folder)
        quick_keys_in_mode_3(folder)
        moments_under_orca(folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("passed")


def prepare(folder):
    e2e.copy_program(PROGRAM, folder)
    os.mkdir(os.path.join(folder, "runtime"), 0o700)
    lines = [" 2 "] + entry(NAME, "/bin/true", 1) + entry("Cobra", "/bin/true", 2)
    write(folder, "shelf.ini", lines, "latin-1")  # as a file written elsewhere may be


# The first entry's name: Orca reads it from the title, which must carry the é.
NAME = "Café Blaster"
GREETING = "The Zorvel (version 0.2b) by Brelin"
STARTS = 5


def write(folder, name, lines, encoding="utf-8"):
    with open(os.path.join(folder, name), "wb") as out:
        out.write("".join(line + "\r\n" for line in lines).encode(encoding))


def start(folder, speechd, speechmode, args=()):
    write(folder, "progress2.ini", [f" {speechmode} ", " 2 ", ""])
    env = dict(a11y.program_env(speechd), XDG_RUNTIME_DIR=os.path.join(folder, "runtime"))
    return e2e.ProgramRun(os.path.join(folder, PROGRAM), args=args, env=env)


def start_without_reader(folder):
    """With no screen reader, the caption mode says the greeting and the first
    name itself."""
    with a11y.PrivateSpeechd() as speechd, start(folder, speechd, 1) as run:
        listening = a11y.Listening(speechd, PROGRAM)
        run.wait_for_window()
        a11y.check(listening.heard(NAME), f"no first entry: {listening.texts()}\n{run.output()}")
        a11y.check(listening.texts()[:1] == [GREETING], f"no greeting first: {listening.texts()}")


def quick_keys_in_mode_3(folder):
    with a11y.PrivateSpeechd() as speechd, start(folder, speechd, 3) as run:
        listening = a11y.Listening(speechd, PROGRAM)
        run.wait_for_window()
        a11y.check(listening.heard(NAME), f"no first entry: {listening.texts()}\n{run.output()}")
        listening.mark()
        run.key(*["Down", "Up"] * 6, delay_ms=90)  # each goes to the other shelf
        said = listening.settled()
        a11y.check(said is not None and len(said) >= 12, f"12 keys said {said}")
        left = speechd.texts_since_cancel(PROGRAM)
        a11y.check(len(left) <= 2,
                   f"after the last key {len(left)} texts could still be heard: {left}")


def moments_under_orca(folder):
    with contextlib.ExitStack() as desktop:
        try:
            window_manager = desktop.enter_context(WindowManager(folder))
        except Unavailable as reason:
            a11y.skip(str(reason))
        speechd = desktop.enter_context(a11y.screen_reader(switched_on=True))
        # The program counts Orca as there once Orca listens for focus events.
        a11y.check(e2e.wait_for(a11y.focus_listener_registered), "Orca never listened for focus events")
        starts_heard_once(folder, speechd)
        other_starts_heard_once(folder, speechd)
        late_start_heard_once(folder, speechd, window_manager)
        desktop.enter_context(a11y.OtherWindow([sys.executable, "-c", OTHER_WINDOW]))
        run = desktop.enter_context(start(folder, speechd, 1))
        listening = a11y.Listening(speechd, PROGRAM, "Orca")
        run.wait_for_window()
        a11y.check(listening.settled() is not None, "the greeting never ended")
        step = lambda keys, words: press(run, listening, keys, words)
        away_and_back(run, listening)
        step(["ctrl+space"], "Entry name")
        heard_once(run, listening, NAME)
        step(["ctrl+space"], "Entry name")
        step(["Tab"] * 8, "Set shelf push button")
        step(["Return"], "Set shelf dialog")
        heard_once(run, listening, "Canceled.")
        heard_once(run, listening, NAME)
        step(["ctrl+space"], "Entry name")
        step(["Tab"] * 8, "Set shelf push button")
        step(["Return"], "Set shelf dialog")
        step(["BackSpace", "2", "Return"], "Place on shelf: 2")
        said = listening.settled()
        a11y.check(said is not None and not any("Canceled" in text for text in said),
                   f"a shelf taken read an old outcome: {said}")
        heard_once(run, listening, NAME)
        step(["ctrl+space"], "Entry name")
        step(["Tab", "Tab"], "Browse for program")
        step(["Return"], "Choose the program to start")
        step(["Escape"], "Browse for program")
        heard_once(run, listening, NAME)


def starts_heard_once(folder, speechd):
    """Each start: the greeting, then the first entry's name, each once."""
    for number in range(1, STARTS + 1):
        start_heard_once(folder, speechd, f"start {number}", [GREETING, NAME])


UNREADABLE = "Your entries could not be read: it is a folder."
NEW_ENTRY = "Edit your new entry"


def other_starts_heard_once(folder, speechd):
    """A start that has more to say before the window is first activated:
    everything once, in order."""
    start_heard_once(folder, speechd, "on a file", [GREETING, NEW_ENTRY],
                     args=["/games/Racer.exe"])
    unreadable = os.path.join(folder, "unreadable")
    os.mkdir(unreadable)
    try:
        # The program finds its folder from its own file: a copy, not a link.
        shutil.copy2(os.path.join(folder, PROGRAM), unreadable)
        os.symlink(os.path.join(folder, "sounds"), os.path.join(unreadable, "sounds"))
        os.mkdir(os.path.join(unreadable, "runtime"), 0o700)
        os.mkdir(os.path.join(unreadable, "shelf.ini"))
        start_heard_once(unreadable, speechd, "shelf.ini unreadable", [GREETING, UNREADABLE])
        start_heard_once(unreadable, speechd, "shelf.ini unreadable, on a file",
                         [GREETING, UNREADABLE, NEW_ENTRY], args=["/games/Racer.exe"])
    finally:
        shutil.rmtree(unreadable, ignore_errors=True)


def start_heard_once(folder, speechd, what, texts, args=()):
    """One start: each of the texts heard once, in this order."""
    listening = a11y.Listening(speechd, PROGRAM, "Orca")
    with start(folder, speechd, 1, args) as run:
        heard_in_order(run, speechd, listening, what, texts)


# Long enough for the program to load and say the first name into its fade
# (the start waits up to 2 s) before its window can be shown and activated.
HELD_S = 4


def late_start_heard_once(folder, speechd, window_manager):
    """The window manager, held, maps and activates the window only after the
    first name was due: the greeting and the name are heard once each all
    the same, in order."""
    listening = a11y.Listening(speechd, PROGRAM, "Orca")
    os.kill(window_manager.process.pid, signal.SIGSTOP)
    try:
        with start(folder, speechd, 1) as run:
            time.sleep(HELD_S)
            os.kill(window_manager.process.pid, signal.SIGCONT)
            heard_in_order(run, speechd, listening, "activated late", [GREETING, NAME])
    finally:
        os.kill(window_manager.process.pid, signal.SIGCONT)


def heard_in_order(run, speechd, listening, what, texts):
    run.wait_for_window()
    a11y.check(listening.heard(texts[-1]), f"{what}: no {texts[-1]!r}: {listening.texts()}")
    said = listening.settled()
    a11y.check(said is not None, f"{what}: speech never settled")
    ordered = in_order(speechd, listening)
    places = []
    for words in texts:
        found = [(i, text.find(words)) for i, text in enumerate(ordered) if words in text]
        a11y.check(len(found) == 1, f"{what}: {words!r} heard {len(found)} times: {ordered}")
        places += found
    a11y.check(places == sorted(places), f"{what}: not in the order {texts}: {ordered}")


def in_order(speechd, listening):
    """The texts since the listening's mark, of the program and Orca, in the
    order speech-dispatcher received them."""
    with open(speechd.log, errors="replace") as log:
        lines = log.readlines()
    texts, seen = [], dict.fromkeys((PROGRAM, "Orca"), 0)
    for client, kind, text in a11y.speech_events(lines, tuple(seen)):
        if kind == "text":
            seen[client] += 1
            if seen[client] > listening.start[client]:
                texts.append(a11y.plain(text))
    return texts


# A window a screen reader follows, as a player's other applications are:
# Orca reads it as it takes the focus.
OTHER_WINDOW = """
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
window = Gtk.Window(title="%s")
window.add(Gtk.Button(label="Elsewhere"))
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
""" % a11y.OTHER_TITLE


def away_and_back(run, listening):
    """Alt+Tab to the other window just after a move says nothing of the
    entry moved to (its name would come in the other window's turn), nor
    does Alt+Tab at rest, and Orca reads nothing of the program there;
    Alt+Tab back gives the name once."""
    moves = [(["Down", "alt+Tab"], "Cobra"), (["Up", "alt+Tab"], NAME)]
    for keys, name in moves + [(["alt+Tab"], NAME)] * 3:
        listening.mark()
        run.key(*keys)
        a11y.check(e2e.wait_for(lambda: e2e.xdotool("getwindowfocus")[1] != run.window),
                   "Alt+Tab never left the program")
        said = listening.settled()
        a11y.check(said is not None and not any(name in text for text in listening.texts(PROGRAM)),
                   f"leaving, the program said {listening.texts(PROGRAM)}")
        read_there = [text for text in listening.texts("Orca")
                      if "Zorvel" in text or name in text]
        a11y.check(not read_there, f"in the other window, Orca read {read_there}")
        listening.mark()
        run.key("alt+Tab")
        a11y.check(e2e.wait_for(lambda: e2e.xdotool("getwindowfocus")[1] == run.window),
                   "Alt+Tab never came back")
        a11y.check(listening.heard(name), f"coming back, no {name!r}: {listening.texts()}")
        said = listening.settled()
        carrying = [text for text in said or [] if name in text]
        a11y.check(len(carrying) == 1, f"coming back, {name!r} heard {len(carrying)} times: "
                                       f"the program said {listening.texts(PROGRAM)}, "
                                       f"Orca {listening.texts('Orca')}")


def press(run, listening, keys, words):
    problem = listening.after_keys(run, keys, words)
    a11y.check(not problem, problem)


def heard_once(run, listening, words):
    problem = listening.once_after_escape(run, words, PROGRAM)
    a11y.check(not problem, problem)


if __name__ == "__main__":
    main()
