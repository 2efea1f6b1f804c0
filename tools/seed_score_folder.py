#!/usr/bin/python3
"""Seeds the folder a Turvane score server publishes with an empty top-10
list for every game mode, map and difficulty: 6 x 4 x 3 = 72 files, each a
"*" line and ten empty entries (31 lines, CR LF), the form Turvane itself
writes. Lists already in the folder are kept, so seeding again is harmless.

    tools/seed_score_folder.py FOLDER
"""
import os
import sys

PREFIXES = ["hs", "hsSD", "hsK", "hsJ", "hsSP", "hsA"]  # game modes 1 to 6
MAPS = range(1, 5)
DIFFICULTIES = range(1, 4)
EMPTY_LIST = b"*\r\n" + b"\r\n" * 30


def list_names():
    for prefix in PREFIXES:
        for map_number in MAPS:
            for difficulty in DIFFICULTIES:
                yield f"{prefix}{map_number}-{difficulty}.txt"


def seed(folder):
    os.makedirs(folder, exist_ok=True)
    created = 0
    for name in list_names():
        path = os.path.join(folder, name)
        try:
            with open(path, "xb") as out:  # never replaces a list with scores in it
                out.write(EMPTY_LIST)
            created += 1
        except FileExistsError:
            pass
    return created


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    created = seed(argv[1])
    print(f"{created} list files created, {72 - created} kept in {argv[1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
