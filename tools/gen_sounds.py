#!/usr/bin/python3
"""Turns a program's sound table (assets/<program>/sounds.tsv) into the WAV and
MP3 files of its program folder.

Every file is 22050 Hz, 16-bit stereo PCM. Spoken lines have their leading and
trailing silence cut so that a phrase starts the moment it is played. Results
are cached by the content of their line, so an edit regenerates only the lines
it touches, and the lines run in parallel.

Where the table gives a tick length and a line gives its ticks, the recording
must fit: a spoken line that is too long is first spoken faster (up to
FASTEST_RATE words a minute); whatever still does not fit fails the run with a
list of the lines, so that nothing is cut off unheard in the program.

Usage: gen_sounds.py TABLE OUTDIR --cache DIR [--stamp FILE] [--jobs N]
"""

import argparse
import concurrent.futures
import hashlib
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import wave
from dataclasses import dataclass

RATE_HZ = 22050
VOICE = "en-us"
NORMAL_RATE = 175  # espeak-ng words a minute
FASTEST_RATE = 260  # beyond this, phrases stop being easy to follow
SILENCE_THRESHOLD = "0.1%"  # about -60 dB: espeak's own quiet, not soft speech
WAV_OUTPUT = ["-r", str(RATE_HZ), "-c", "2", "-b", "16", "-e", "signed-integer"]
KINDS = {"say": ".wav", "sox": ".wav", "silence": ".wav", "mp3silence": ".mp3"}
TICK_HEADER = re.compile(r"^#\s*tick-ms\s+(\d+)\s*$")


class TableError(Exception):
    pass


@dataclass(frozen=True)
class Line:
    number: int
    path: str
    ticks: int | None
    kind: str
    arg: str


@dataclass(frozen=True)
class Result:
    line: Line
    cached_file: str
    seconds: float | None
    rate: int | None  # the speech rate a spoken line ended up with


def parse_table(table_path):
    """Returns (tick_ms or None, [Line]); raises TableError naming every bad line."""
    tick_ms = None
    lines, errors, seen = [], [], {}
    with open(table_path, encoding="utf-8") as table:
        for number, text in enumerate(table, start=1):
            text = text.rstrip("\r\n")
            header = TICK_HEADER.match(text)
            if header:
                tick_ms = int(header.group(1))
                continue
            if not text.strip() or text.lstrip().startswith("#"):
                continue
            try:
                line = parse_line(number, text)
            except TableError as error:
                errors.append(f"{table_path}:{number}: {error}")
                continue
            if line.path in seen:
                errors.append(f"{table_path}:{number}: {line.path} is already made "
                              f"on line {seen[line.path]}")
                continue
            seen[line.path] = number
            lines.append(line)
    if errors:
        raise TableError("\n".join(errors))
    return tick_ms, lines


def parse_line(number, text):
    fields = text.split("\t")
    if len(fields) != 4:
        raise TableError("expected PATH, TICKS, KIND and ARG separated by tabs, "
                         f"found {len(fields)} field(s)")
    path, ticks, kind, arg = (field.strip() for field in fields)
    check_path(path)
    if kind not in KINDS:
        raise TableError(f"unknown kind {kind!r} (say, sox, silence or mp3silence)")
    if not path.endswith(KINDS[kind]):
        raise TableError(f"a {kind} line makes a {KINDS[kind]} file, not {path}")
    if not arg:
        raise TableError(f"a {kind} line needs its words, recipe or length")
    if kind in ("silence", "mp3silence") and not is_positive_number(arg):
        raise TableError(f"{arg!r} is not a length in seconds")
    if ticks != "-" and not ticks.isdigit():
        raise TableError(f"ticks must be a whole number or '-', not {ticks!r}")
    return Line(number, path, None if ticks == "-" else int(ticks), kind, arg)


def check_path(path):
    # The table may only write inside the program folder, with '/' between parts.
    if not path or path.startswith("/") or "\\" in path:
        raise TableError(f"{path!r} is not a path relative to the program folder (use '/')")
    if any(part in ("", ".", "..") for part in path.split("/")):
        raise TableError(f"{path!r} must name a file inside the program folder")


def is_positive_number(text):
    try:
        return float(text) > 0
    except ValueError:
        return False


def limit_seconds(line, tick_ms):
    if tick_ms is None or line.ticks is None:
        return None
    return line.ticks * tick_ms / 1000


def cache_key(line, limit, generator_id):
    # What goes into a file: its kind, its words or recipe, and for speech the
    # room it has (which decides the rate). The path is not part of it.
    room = limit if line.kind == "say" else None
    text = "\0".join([generator_id, line.kind, line.arg, repr(room)])
    return hashlib.sha256(text.encode("utf-8")).hexdigest()[:32]


PACKAGES = {"espeak-ng": "espeak-ng", "sox": "sox", "lame": "lame"}


def run(command, stdin_text=None):
    try:
        done = subprocess.run(command, input=stdin_text, capture_output=True, text=True)
    except FileNotFoundError:
        raise RuntimeError(f"{command[0]} is missing (Debian package "
                           f"{PACKAGES.get(command[0], command[0])})") from None
    if done.returncode != 0:
        raise RuntimeError(f"{shlex.join(command)} failed: {done.stderr.strip()}")
    return done.stderr.strip()


def wav_seconds(path):
    with wave.open(path, "rb") as recording:
        return recording.getnframes() / recording.getframerate()


def speak(text, rate, out_path, scratch):
    raw = os.path.join(scratch, "espeak.wav")
    run(["espeak-ng", "-v", VOICE, "-s", str(rate), "-w", raw, "--stdin"], stdin_text=text)
    trim = ["silence", "1", "0.005", SILENCE_THRESHOLD]
    run(["sox", raw, *WAV_OUTPUT, out_path, *trim, "reverse", *trim, "reverse"])
    if wav_seconds(out_path) == 0:
        raise RuntimeError(f"espeak-ng said nothing for {text!r}")
    return wav_seconds(out_path)


def make_speech(line, limit, out_path, scratch):
    """Speaks at the normal rate, and faster only as far as the room demands."""
    rate = NORMAL_RATE
    seconds = speak(line.arg, rate, out_path, scratch)
    while limit is not None and seconds > limit and rate < FASTEST_RATE:
        # Duration scales about inversely with the rate; aim a little past the need.
        rate = min(FASTEST_RATE, max(rate + 10, int(rate * seconds / limit * 1.05) + 1))
        seconds = speak(line.arg, rate, out_path, scratch)
    return rate


def make_file(line, out_path, scratch, limit):
    """Writes the line's file to out_path; returns the speech rate or None."""
    if line.kind == "say":
        return make_speech(line, limit, out_path, scratch)
    if line.kind == "sox":
        warnings = run(["sox", "-n", *WAV_OUTPUT, out_path, *shlex.split(line.arg)])
        if warnings:
            print(f"line {line.number}: {line.path}: {warnings}", file=sys.stderr)
    elif line.kind == "silence":
        run(["sox", "-n", *WAV_OUTPUT, out_path, "trim", "0", line.arg])
    elif line.kind == "mp3silence":
        wav = os.path.join(scratch, "silence.wav")
        run(["sox", "-n", *WAV_OUTPUT, wav, "trim", "0", line.arg])
        run(["lame", "--quiet", "-b", "32", wav, out_path])
    return None


def rate_file(cached_file):
    return cached_file + ".rate"


def produce(line, limit, cache_dir, generator_id):
    """Returns the Result of a line, generating its file only when the cache lacks it."""
    key = cache_key(line, limit, generator_id)
    cached = os.path.join(cache_dir, key + KINDS[line.kind])
    if not os.path.exists(cached):
        with tempfile.TemporaryDirectory(dir=cache_dir) as scratch:
            out = os.path.join(scratch, "out" + KINDS[line.kind])
            try:
                rate = make_file(line, out, scratch, limit)
            except RuntimeError as error:
                raise RuntimeError(f"line {line.number}: {line.path}: {error}") from None
            with open(os.path.join(scratch, "rate"), "w") as note:
                note.write(str(rate or ""))
            os.replace(os.path.join(scratch, "rate"), rate_file(cached))
            os.replace(out, cached)  # last, so a cached file is always whole
    seconds = wav_seconds(cached) if cached.endswith(".wav") else None
    with open(rate_file(cached)) as note:
        rate = note.read().strip()
    return Result(line, cached, seconds, int(rate) if rate else None)


def same_content(a, b):
    if not os.path.exists(b) or os.path.getsize(a) != os.path.getsize(b):
        return False
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def install(results, out_dir, cache_dir):
    """Copies results into the program folder and removes files of lines that are gone."""
    manifest = os.path.join(cache_dir, "installed.txt")
    before = set()
    if os.path.exists(manifest):
        with open(manifest, encoding="utf-8") as listing:
            # An empty table leaves a manifest of one empty line: no file.
            before = {path for path in listing.read().splitlines() if path}
    now = set()
    for result in results:
        target = os.path.join(out_dir, result.line.path)
        now.add(result.line.path)
        if not same_content(result.cached_file, target):
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(result.cached_file, target + ".tmp")
            os.replace(target + ".tmp", target)
    for path in before - now:
        stale = os.path.join(out_dir, path)
        if os.path.isfile(stale):
            os.remove(stale)
    with open(manifest, "w", encoding="utf-8") as listing:
        listing.write("".join(path + "\n" for path in sorted(now)))


def prune_cache(results, cache_dir):
    keep = {os.path.basename(r.cached_file) for r in results}
    keep |= {os.path.basename(rate_file(r.cached_file)) for r in results}
    for name in os.listdir(cache_dir):
        if name.endswith((".wav", ".mp3", ".rate")) and name not in keep:
            os.remove(os.path.join(cache_dir, name))


def too_long(results, tick_ms):
    late = []
    for result in results:
        limit = limit_seconds(result.line, tick_ms)
        if limit is not None and result.seconds is not None and result.seconds > limit:
            late.append((result, limit))
    return late


def report_too_long(table, tick_ms, late):
    lines = [f"{table}: {len(late)} recording(s) longer than their ticks allow "
             f"({tick_ms} ms a tick):"]
    for result, limit in late:
        line = result.line
        how = f", even spoken at {result.rate} words a minute" if result.rate else ""
        lines.append(f"  line {line.number}: {line.path}: {result.seconds:.2f} s, but "
                     f"{line.ticks} ticks allow {limit:.2f} s{how}")
    lines.append("Shorten the words or recipe, or give the line more ticks.")
    print("\n".join(lines), file=sys.stderr)


def generator_id():
    with open(os.path.abspath(__file__), "rb") as me:
        return hashlib.sha256(me.read()).hexdigest()[:16]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("table")
    parser.add_argument("out_dir")
    parser.add_argument("--cache", required=True, help="folder for cached results")
    parser.add_argument("--stamp", help="file touched after a complete, valid run")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    options = parser.parse_args()

    if options.stamp and os.path.exists(options.stamp):
        os.remove(options.stamp)
    try:
        tick_ms, lines = parse_table(options.table)
    except TableError as error:
        print(error, file=sys.stderr)
        return 1
    os.makedirs(options.cache, exist_ok=True)
    ident = generator_id()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, options.jobs)) as pool:
        futures = [pool.submit(produce, line, limit_seconds(line, tick_ms), options.cache, ident)
                   for line in lines]
        try:
            results = [future.result() for future in futures]
        except RuntimeError as error:
            print(f"{options.table}: {error}", file=sys.stderr)
            return 1
    install(results, options.out_dir, options.cache)
    prune_cache(results, options.cache)
    late = too_long(results, tick_ms)
    if late:
        report_too_long(options.table, tick_ms, late)
        return 1
    if options.stamp:
        with open(options.stamp, "w") as stamp:
            stamp.write(f"{len(results)} files\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
