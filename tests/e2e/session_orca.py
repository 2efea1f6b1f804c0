#!/usr/bin/python3
"""This machine's Orca, started as a test's own screen reader inside the
test's own desktop session (a11y.py starts it with command()).

Orca's start-up script takes every process named "orca" of the same user, on
the whole machine, for another instance of itself: it refuses to start beside
one, and with --replace it kills them all, the user's own screen reader
included. Started here, its process is named TEST_NAME and it looks for no
other instance, so it starts beside the user's Orca, and a user's Orca
started or restarted meanwhile does not take it for its own. Everything else
is Orca's own start-up, unchanged.
"""

import os
import shutil
import sys

TEST_NAME = "orca-e2e"
KNOWN = ("main", "setProcessName", "otherOrcas")


def command():
    """How to start this file: with the Python that Orca's script names, whose
    modules Orca's are (None when Orca is not installed)."""
    script = shutil.which("orca")
    if not script:
        return None
    with open(script, "rb") as start:
        first = start.readline().decode(errors="replace")
    words = first[2:].split() if first.startswith("#!") else []
    if words and os.path.basename(words[0]) == "env":
        words = words[1:]
    python = shutil.which(words[0]) if words and "python" in words[0] else None
    return [python or sys.executable, os.path.abspath(__file__)]


def load(script):
    """The start-up script's functions, without running it."""
    with open(script, encoding="utf-8") as source:
        code = compile(source.read(), script, "exec")
    names = {"__name__": "orca_startup", "__file__": script}
    exec(code, names)  # noqa: S102 - the installed Orca's own script
    return names


def main():
    script = shutil.which("orca")
    if not script:
        print("session_orca: orca is not installed (Debian package orca)", flush=True)
        return 2
    try:
        orca = load(script)
    except (OSError, SyntaxError, ValueError, ImportError) as error:
        print(f"session_orca: cannot load {script}: {error}", flush=True)
        return 2
    missing = [name for name in KNOWN if not callable(orca.get(name))]
    if missing:
        print(f"session_orca: {script} is not the start-up script these tests know "
              f"(it has no {', '.join(missing)})", flush=True)
        return 2
    set_name = orca["setProcessName"]
    orca["setProcessName"] = lambda _name: set_name(TEST_NAME)
    orca["otherOrcas"] = lambda: []  # this session has no Orca but this one
    sys.argv = [script]
    return orca["main"]()


if __name__ == "__main__":
    sys.exit(main())
