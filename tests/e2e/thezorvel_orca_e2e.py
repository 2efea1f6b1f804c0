#!/usr/bin/python3
"""TheZorvel's entry editor heard through the Orca screen reader: opened on an
entry by its key, Orca reads the name box that takes the focus ("Entry name,
text"), which it stays silent on when the box's text changes reach it first.

Skipped (exit 77) when Orca cannot start on this machine."""

import os
import shutil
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
            heard = open_editor(folder, speechd)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if not any(text.startswith("Entry name") and "text" in text for text in heard):
        print(f"FAILED: Orca did not read the name box; it said {heard}", flush=True)
        return 1
    print(f"passed; Orca said {heard}")
    return 0


def prepare(folder):
    built = os.path.dirname(e2e.program_path(PROGRAM))
    shutil.copy2(e2e.program_path(PROGRAM), folder)
    shutil.copytree(os.path.join(built, "sounds"), os.path.join(folder, "sounds"))
    os.mkdir(os.path.join(folder, "runtime"), 0o700)
    lines = [" 1 "] + entry("Blaster", "/bin/true", 1)
    with open(os.path.join(folder, "shelf.ini"), "wb") as shelf:
        shelf.write("".join(line + "\r\n" for line in lines).encode())


def open_editor(folder, speechd):
    """What Orca says when the editor opens."""
    env = dict(a11y.program_env(speechd), XDG_RUNTIME_DIR=os.path.join(folder, "runtime"))
    with e2e.ProgramRun(os.path.join(folder, PROGRAM), env=env) as run:
        run.wait_for_window()
        run.sleep(2000)
        before = len(speechd.texts("Orca"))
        run.key("ctrl+space")
        deadline = time.monotonic() + e2e.ANSWER_TIMEOUT_S
        while time.monotonic() < deadline:
            heard = [a11y.plain(t) for t in speechd.texts("Orca")[before:]]
            if any("Entry name" in t for t in heard):
                time.sleep(0.5)  # the rest of what it reads
                break
            time.sleep(0.1)
        return [a11y.plain(t) for t in speechd.texts("Orca")[before:]]


if __name__ == "__main__":
    sys.exit(main())
