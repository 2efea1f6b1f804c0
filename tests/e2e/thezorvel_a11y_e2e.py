#!/usr/bin/python3
"""TheZorvel's entry editor as a screen reader sees it over the accessibility
bus: the editor opened on an entry by its key is dumped as a tree (role, name,
description, focus) into the test's output; every control has a name, the
window is a frame, the focus lands once on the name box, the set-shelf button
tells the shelf and the list its current row."""

import os
import shutil
import sys
import tempfile
import time
import unittest

import a11y
import e2e

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PROGRAM = "thezorvel"
# The roles a player reads or works; each must say what it is.
CONTROL_ROLES = {"push button", "text", "check box", "list", "list item", "label"}


def entry(name, path, shelf):
    return [name, path, "", "", "", f" {shelf} ", "", "", " 1 ", " 0 "]


def find_application(name, timeout=e2e.ANSWER_TIMEOUT_S):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    """(depth, node) for the node and every descendant, in tree order."""
    yield depth, node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def states(node):
    state = node.get_state_set()
    return {name for name, s in (("focused", Atspi.StateType.FOCUSED),
                                 ("showing", Atspi.StateType.SHOWING))
            if state.contains(s)}


def dump(app):
    lines = []
    for depth, node in walk(app):
        flags = ",".join(sorted(states(node)))
        description = node.get_description()
        lines.append(f"{'  ' * depth}{node.get_role_name()} {node.get_name()!r}"
                     f"{f' ({description!r})' if description else ''}{f' [{flags}]' if flags else ''}")
    return "\n".join(lines)


class FocusLog:
    """The controls that announce taking the focus, in order, while events
    are pumped."""

    def __init__(self):
        self.names = []
        self.listener = Atspi.EventListener.new(self.on_event)
        self.listener.register("object:state-changed:focused")

    def on_event(self, event):
        if event.detail1 == 1 and event.source is not None:
            self.names.append((event.source.get_role_name(), event.source.get_name()))

    def pump(self, ms):
        GLib.timeout_add(ms, lambda: Atspi.event_quit() or False)
        Atspi.event_main()

    def pump_until_focus(self, timeout=e2e.ANSWER_TIMEOUT_S):
        """Pumps until a control has announced the focus, however long a
        loaded machine takes."""
        deadline = time.monotonic() + timeout
        while not self.names and time.monotonic() < deadline:
            self.pump(100)


class EditorTreeTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="thezorvel-a11y-e2e-")
        e2e.copy_program(PROGRAM, self.folder)
        os.mkdir(os.path.join(self.folder, "runtime"), 0o700)
        lines = [" 2 "] + entry("Blaster", "/bin/true", 3) + entry("Racer", "/bin/true", 1)
        with open(os.path.join(self.folder, "shelf.ini"), "wb") as shelf:
            shelf.write("".join(line + "\r\n" for line in lines).encode())

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_the_editor_reads_as_named_controls_with_the_focus_on_the_name(self):
        env = {"XDG_RUNTIME_DIR": os.path.join(self.folder, "runtime"),
               "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        with e2e.ProgramRun(os.path.join(self.folder, PROGRAM), env=env) as run:
            run.wait_for_window()
            app = find_application(PROGRAM)
            self.assertIsNotNone(app, f"{PROGRAM} is not on the accessibility bus")
            run.sleep(1500)  # the greeting and the first entry's selection
            focus = FocusLog()
            focus.pump(300)
            focus.names.clear()
            run.key("3")  # shelf 3, its first entry selected: Blaster
            run.sleep(1000)
            run.key("ctrl+space")  # the editor, on the selected entry
            focus.pump_until_focus()
            focus.pump(2000)  # no other control takes it after
            tree = dump(app)
            print(tree)
            nodes = [node for _, node in walk(app)]

            frames = [n for n in nodes if n.get_role_name() == "frame"]
            self.assertTrue(frames, "the window is no frame")
            self.assertEqual(frames[0].get_name(), e2e.xdotool("getwindowname", run.window)[1])

            shown = [n for n in nodes if "showing" in states(n)]
            nameless = [n.get_role_name() for n in shown
                        if n.get_role_name() in CONTROL_ROLES and not n.get_name().strip()]
            self.assertEqual(nameless, [], f"controls without a name:\n{tree}")

            # A list's current row reads as focused whether the list has the
            # focus or not; the controls are what count.
            focused = [(n.get_role_name(), n.get_name()) for n in shown
                       if "focused" in states(n) and n.get_role_name() != "list item"]
            self.assertEqual(focused, [("text", "Entry name")], tree)
            self.assertEqual(focus.names, [("text", "Entry name")],
                             "the focus lands once, on the name box")

            by_name = {n.get_name(): n for n in shown}
            shelf = by_name["Set shelf"]
            self.assertIn("Place on shelf: 3", shelf.get_name() + " " + shelf.get_description())
            self.assertIn("Place on shelf: 3", by_name)  # the label the button repeats
            lists = [n for n in shown if n.get_role_name() == "list"]
            self.assertEqual(len(lists), 1, tree)
            self.assertIn("Blaster", lists[0].get_description())


if __name__ == "__main__":
    a11y.ensure_session()
    with a11y.accessibility_bus():
        result = unittest.main(exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
