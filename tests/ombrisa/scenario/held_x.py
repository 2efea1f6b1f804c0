#!/usr/bin/env python3
"""X held down in beacon training for a quarter of an hour of key repeats.

Every X restarts the beacon and waits two seconds; the repeats must not nest
those waits. The run must end normally, and the game must still answer a key
after X is let go.

Usage: held_x.py RUNNER BUILT_FOLDER WORK_FOLDER [REPEATS]
"""
import shutil
import subprocess
import sys
from pathlib import Path

REPEAT_MS = 33  # an ordinary auto-repeat rate


def script(repeats):
    # Into beacon training of the first spell, as training.script goes there.
    lines = ["wait 200", "key 13", "wait 300", "key 13", "wait 300"]
    lines += ["key 9"] * 6 + ["wait 300", "key 13", "move 512 384", "wait 300"]
    for _ in range(repeats):
        lines += ["keydown 88", f"wait {REPEAT_MS}"]
    lines += ["keyup 88", "wait 2500", "key 27", "wait 500"]
    return "\n".join(lines) + "\n"


def main():
    runner, built, work = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    repeats = int(sys.argv[4]) if len(sys.argv) > 4 else 30000
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    shutil.copytree(built / "sounds2", work / "sounds2")
    shutil.copy(built / "waypoints.txt", work)
    script_file = work.parent / (work.name + ".script")
    script_file.write_text(script(repeats))
    run = subprocess.run([runner, "ombrisa", str(script_file), "--dir", str(work)],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(f"the run ended with status {run.returncode}\n{run.stderr[-2000:]}")
    released_ms = 1400 + repeats * REPEAT_MS
    answered = [line for line in run.stdout.splitlines()
                if line.endswith("load sounds2/mainmenu.wav")
                and int(line.split()[0]) >= released_ms]
    if not answered:
        sys.exit("Escape after letting X go brought no main menu:\n" + run.stdout[-2000:])


if __name__ == "__main__":
    main()
