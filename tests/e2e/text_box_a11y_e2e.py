#!/usr/bin/python3
"""Text boxes read over the accessibility bus as a screen reader reads them:
TheZorvel's entry editor's name box and Velloq's Load game box (a Qt input
dialog) are asked for the character, word, sentence and line before, at and
after offsets from the start to past the end, the way Orca asks on Ctrl+Left
and Ctrl+Right, and must answer each at once and right; the program must then
still answer keys.

Qt 6.4's own interface for a box spun forever on the word at the end of a text
("Beta" at 4), and the program with it. Here every call over the bus has a
deadline (CALL_TIMEOUT_MS): a program that stops answering fails the test
within seconds, and the first call it misses ends the lookups."""

import os
import shutil
import sys
import tempfile
import time
import unittest
import warnings

import a11y
import e2e
from thezorvel_a11y_e2e import FocusLog, entry, find_application, walk
from velloq_e2e import program_folder

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Far more than a lookup takes on a loaded machine; a hung program misses it.
CALL_TIMEOUT_MS = 10000
# How long a key may take to show in the box before the program counts as hung.
KEY_TIMEOUT_S = 30

W = Atspi.TextBoundaryType
# Qt's bridge answers WORD_END, SENTENCE_END and LINE_END as their _START
# kinds: an item runs from its start to the next one's.
SAME_AS = {W.WORD_END: W.WORD_START, W.SENTENCE_END: W.SENTENCE_START,
           W.LINE_END: W.LINE_START}

# B0 e1 t2 a3 _4 g5 a6 m7 m8 a9 ,10 _11 d12 é13 l14 t15 a16 .17 _18 Z19 w20 e21 i22; 23 long.
TEXT = "Beta gamma, délta. Zwei"
NONE = ("", -1, -1)


def piece(start, end, text=TEXT):
    return (text[start:end], start, end)


WORD_STARTS = (0, 5, 12, 19)


def word_at(offset):
    """The word at an offset: from the last word start at or before it (or
    the text's start) to the next word start (or the text's end)."""
    start = max([0] + [s for s in WORD_STARTS if s <= offset])
    end = min([len(TEXT)] + [s for s in WORD_STARTS if s > offset])
    return piece(start, end)


# (how, kind, offset): (text, start, end)
LOOKUPS = {
    ("at", W.WORD_START, 0): piece(0, 5),
    ("at", W.WORD_START, 4): piece(0, 5),
    ("at", W.WORD_START, 5): piece(5, 12),
    ("at", W.WORD_START, 10): piece(5, 12),
    ("at", W.WORD_START, 13): piece(12, 19),
    ("at", W.WORD_START, 19): piece(19, 23),
    ("at", W.WORD_START, 23): piece(19, 23),  # the end: Ctrl+Right's caret
    ("at", W.WORD_START, 24): NONE,
    ("at", W.WORD_START, -5): NONE,
    ("before", W.WORD_START, 2): piece(0, 0),
    ("before", W.WORD_START, 13): piece(5, 12),
    ("before", W.WORD_START, 23): piece(12, 19),
    ("after", W.WORD_START, 0): piece(5, 12),
    ("after", W.WORD_START, 19): piece(23, 23),
    ("after", W.WORD_START, 23): piece(23, 23),
    ("at", W.WORD_END, 7): piece(5, 12),
    ("at", W.SENTENCE_START, 3): piece(0, 19),
    ("at", W.SENTENCE_START, 23): piece(19, 23),
    ("before", W.SENTENCE_START, 20): piece(0, 19),
    ("after", W.SENTENCE_START, 0): piece(19, 23),
    ("at", W.SENTENCE_END, 23): piece(19, 23),
    ("at", W.LINE_START, 0): piece(0, 23),
    ("at", W.LINE_START, 23): piece(0, 23),
    ("before", W.LINE_START, 10): piece(0, 0),
    ("after", W.LINE_START, 10): piece(23, 23),
    ("at", W.LINE_END, 12): piece(0, 23),
    ("at", W.CHAR, 0): piece(0, 1),
    ("at", W.CHAR, 13): piece(13, 14),
    ("at", W.CHAR, 23): piece(23, 23),
    ("at", W.CHAR, 24): NONE,
    ("before", W.CHAR, 23): piece(22, 23),
    ("before", W.CHAR, 0): piece(0, 0),
    ("after", W.CHAR, 12): piece(13, 14),
    ("after", W.CHAR, 22): piece(23, 23),
}

ASK = {"before": Atspi.Text.get_text_before_offset, "at": Atspi.Text.get_text_at_offset,
       "after": Atspi.Text.get_text_after_offset}


class Hung(AssertionError):
    pass


def call(what, function, *args):
    """One call over the bus; a program that gives no answer in time is hung."""
    started = time.monotonic()
    try:
        return function(*args)
    except GLib.Error as error:
        took = time.monotonic() - started
        raise Hung(f"{what}: no answer ({error.message}) after {took:.1f} s") from None


def lookup(box, how, kind, offset):
    found = call(f"text {how} {offset} by {kind.value_nick}", ASK[how], box, offset, kind)
    return (found.content, found.start_offset, found.end_offset)


def text_of(box):
    return call("text", Atspi.Text.get_text, box, 0, -1)


def find_box(app, role, name=None, timeout=e2e.ANSWER_TIMEOUT_S):
    """The first showing text box (of the given name) in the program's tree."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for _, node in walk(app):
            if (node.get_role_name() == role and (name is None or node.get_name() == name)
                    and node.get_state_set().contains(Atspi.StateType.SHOWING)):
                return node
        time.sleep(0.2)
    return None


class TextBoxes(unittest.TestCase):
    def setUp(self):
        # Orca (43) reads words with GetTextAtOffset, which libatspi calls deprecated.
        warnings.filterwarnings("ignore", category=DeprecationWarning,
                                message=r"Atspi\.Text\.get_text_.*offset")
        Atspi.set_timeout(CALL_TIMEOUT_MS, CALL_TIMEOUT_MS)
        self.folder = None

    def tearDown(self):
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)

    # --- what every box must do ---

    def check_lookups(self, box):
        """The table, then every kind at every offset from before the start
        to past the end: each answers, with what the box holds there."""
        self.assertEqual(call("character count", Atspi.Text.get_character_count, box), len(TEXT))
        self.assertEqual(text_of(box), TEXT)
        for (how, kind, offset), expected in LOOKUPS.items():
            self.assertEqual(lookup(box, how, kind, offset), expected, (how, kind, offset))
        for kind in (W.CHAR, W.WORD_START, W.WORD_END, W.SENTENCE_START, W.SENTENCE_END,
                     W.LINE_START, W.LINE_END):
            for how in ASK:
                for offset in range(-2, len(TEXT) + 3):
                    text, start, end = lookup(box, how, kind, offset)
                    if not 0 <= offset <= len(TEXT):
                        continue  # -1 means the end, as in Qt; beyond it, nothing
                    self.assertTrue(0 <= start <= end <= len(TEXT), (how, kind, offset))
                    self.assertEqual(text, TEXT[start:end], (how, kind, offset))
                    if kind in SAME_AS:
                        self.assertEqual((text, start, end),
                                         lookup(box, how, SAME_AS[kind], offset))
        # Characters one by one as AT-SPI's own call gives them (a code point).
        self.assertEqual(call("character", Atspi.Text.get_character_at_offset, box, 19), ord("Z"))
        self.check_attribute_runs(box, len(TEXT))
        self.check_string_at_offset(box)

    def check_attribute_runs(self, box, length):
        """Orca reads a box's text in runs of attributes, from one run's end
        to the next: they must cover the text, or it reads the text short
        (Qt's own gave each offset an empty run: "Bet." for "Beta")."""
        offset = covered = 0
        while offset < length:
            run = call(f"attributes at {offset}", Atspi.Text.get_attribute_run, box, offset, False)
            self.assertTrue(run.start_offset <= offset < run.end_offset,
                            (offset, run.start_offset, run.end_offset))
            covered = max(covered, run.end_offset)
            offset = run.end_offset
        self.assertEqual(covered, length)

    def check_string_at_offset(self, box):
        """AT-SPI's newer GetStringAtOffset answers at once: Qt 6.4's bridge
        has none and says so; should a later one answer, the text is the box's."""
        for granularity in (Atspi.TextGranularity.CHAR, Atspi.TextGranularity.WORD,
                            Atspi.TextGranularity.SENTENCE, Atspi.TextGranularity.LINE):
            for offset in (0, 13, len(TEXT)):
                started = time.monotonic()
                try:
                    found = Atspi.Text.get_string_at_offset(box, offset, granularity)
                except GLib.Error as error:
                    took = time.monotonic() - started
                    self.assertLess(took, CALL_TIMEOUT_MS / 2000, f"no answer: {error.message}")
                    continue
                self.assertEqual(found.content, TEXT[found.start_offset:found.end_offset])

    def check_empty(self, box):
        self.assertEqual(call("character count", Atspi.Text.get_character_count, box), 0)
        for kind in (W.CHAR, W.WORD_START, W.SENTENCE_START, W.LINE_START):
            for how in ASK:
                self.assertEqual(lookup(box, how, kind, 0), ("", 0, 0), (how, kind))
                self.assertEqual(lookup(box, how, kind, 1), NONE, (how, kind))

    def check_word_keys(self, run, box):
        """Ctrl+Left and Ctrl+Right move the caret, and the words where it
        was and where it lands answer, as Orca asks them on each."""
        for key in ("ctrl+Left", "ctrl+Right", "ctrl+Left", "ctrl+Left", "ctrl+Right"):
            was = call("caret", Atspi.Text.get_caret_offset, box)
            run.key(key)
            self.assertTrue(e2e.wait_for(
                lambda: call("caret", Atspi.Text.get_caret_offset, box) != was, KEY_TIMEOUT_S),
                f"{key} did not move the caret from {was}")
            lands = call("caret", Atspi.Text.get_caret_offset, box)
            for offset in (was, lands):
                self.assertEqual(lookup(box, "at", W.WORD_START, offset), word_at(offset),
                                 (key, offset))

    def check_answers_keys(self, run, box, typed="!"):
        """A key typed into the box shows in it: the program still answers."""
        before = text_of(box)
        run.key("End")
        run.type(typed)
        self.assertTrue(e2e.wait_for(lambda: text_of(box) == before + typed, KEY_TIMEOUT_S),
                        f"typing {typed!r} did not reach the box: {text_of(box)!r}\n"
                        f"{run.output()}")

    # --- TheZorvel ---

    def test_thezorvels_entry_name_box(self):
        self.folder = tempfile.mkdtemp(prefix="text-box-a11y-e2e-")
        e2e.copy_program("thezorvel", self.folder)
        os.mkdir(os.path.join(self.folder, "runtime"), 0o700)
        lines = [" 1 "] + entry(TEXT, "/bin/true", 1)
        with open(os.path.join(self.folder, "shelf.ini"), "wb") as shelf:
            shelf.write("".join(line + "\r\n" for line in lines).encode())
        env = {"XDG_RUNTIME_DIR": os.path.join(self.folder, "runtime"),
               "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        with e2e.ProgramRun(os.path.join(self.folder, "thezorvel"), env=env) as run:
            run.wait_for_window()
            app = find_application("thezorvel")
            self.assertIsNotNone(app, "thezorvel is not on the accessibility bus")
            run.sleep(1500)  # the greeting and the first entry's selection
            focus = FocusLog()
            focus.pump(300)
            focus.names.clear()
            run.key("ctrl+space")  # the editor, on the selected entry
            focus.pump_until_focus()
            self.assertIn(("text", "Entry name"), focus.names)
            box = find_box(app, "text", "Entry name")
            self.assertIsNotNone(box, "no Entry name box")

            # What froze Qt's own first: the word at the end, where Ctrl+Right
            # puts the caret and where Ctrl+Left leaves it from.
            self.check_word_keys(run, box)
            self.check_lookups(box)
            # The box the review heard as "Bet.": set through the bus as a
            # screen reader's user may, read back whole.
            self.assertTrue(call("set text", Atspi.EditableText.set_text_contents, box, "Beta"))
            self.assertTrue(e2e.wait_for(lambda: text_of(box) == "Beta", KEY_TIMEOUT_S))
            self.assertEqual(call("count", Atspi.Text.get_character_count, box), 4)
            for offset in range(5):
                self.assertEqual(lookup(box, "at", W.WORD_START, offset), ("Beta", 0, 4))
                self.assertEqual(lookup(box, "at", W.LINE_START, offset), ("Beta", 0, 4))
            self.assertEqual(lookup(box, "at", W.CHAR, 3), ("a", 3, 4))
            self.check_attribute_runs(box, 4)
            self.check_answers_keys(run, box)

            focus.names.clear()
            run.key("Tab")
            focus.pump_until_focus(KEY_TIMEOUT_S)
            self.assertIn(("text", "Program path"), focus.names, "Tab went nowhere")

    # --- Velloq ---

    def test_velloqs_load_game_box(self):
        self.folder = program_folder(settings=(0, 3))
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        env = {"XDG_RUNTIME_DIR": runtime, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        with e2e.ProgramRun(os.path.join(self.folder, "velloq"), env=env) as run:
            run.wait_for_window()
            app = find_application("velloq")
            self.assertIsNotNone(app, "velloq is not on the accessibility bus")
            run.sleep(1000)
            # How to play, Play the game, (no game to save) Load game: its box.
            run.key("Down", "Down", "Down", "Return")
            box = find_box(app, "text")
            self.assertIsNotNone(box, f"no Load game box:\n{run.output()}")

            self.assertTrue(call("set text", Atspi.EditableText.set_text_contents, box, TEXT))
            self.assertTrue(e2e.wait_for(lambda: text_of(box) == TEXT, KEY_TIMEOUT_S))
            self.check_word_keys(run, box)
            self.check_lookups(box)
            self.check_answers_keys(run, box)
            self.assertTrue(call("set text", Atspi.EditableText.set_text_contents, box, ""))
            self.assertTrue(e2e.wait_for(lambda: text_of(box) == "", KEY_TIMEOUT_S))
            self.check_empty(box)
            self.check_answers_keys(run, box, typed="x")


if __name__ == "__main__":
    a11y.ensure_session()
    with a11y.accessibility_bus():
        result = unittest.main(exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
