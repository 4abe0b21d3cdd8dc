"""Reads the real program's board through AT-SPI, as a screen reader does.

usage: screen_reader.py WINDOW_ID
Types on the board with xdotool and reads the cell names back.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

window = sys.argv[1]


def wait_for(what, find, seconds=90):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except GLib.GError:
            # What was found went away while it was read, as a tool tip
            # that closes does: look again.
            found = None
        if found is not None:
            return found
        time.sleep(0.05)
    sys.exit(f"FAIL: {what}")


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None and child.getRole() != pyatspi.ROLE_TABLE_CELL:
            yield from walk(child)


def board():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for node in walk(app):
            if node.getRole() == pyatspi.ROLE_TABLE and node.name == "盤面":
                return node
    return None


def cell(table, row, column):
    return table.queryTable().getAccessibleAt(row, column)


def keys(*names):
    subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "--clearmodifiers", *names], check=True)


table = wait_for("no table named 盤面 on the bus", board)
grid = table.queryTable()
if (grid.nRows, grid.nColumns, table.childCount) != (9, 9, 81):
    sys.exit(f"FAIL: the board is {grid.nRows}x{grid.nColumns} with {table.childCount} children")
print("board: a 9x9 table named 盤面")

# Between the window and the table, nothing a reader would call an empty frame.
levels = []
node = table.parent
while node is not None and node.getRole() != pyatspi.ROLE_APPLICATION:
    levels.append((node.getRoleName(), node.name))
    node = node.parent
if any(role == "frame" and not name for role, name in levels):
    sys.exit(f"FAIL: unnamed frames above the board: {levels}")
print(f"above the board: {levels}")
if cell(table, 2, 4).name != "3行5列 空き":
    sys.exit(f"FAIL: an empty cell reads {cell(table, 2, 4).name!r}")

# Focus starts on 実行; Tab, Tab reaches the board after クリア.
keys("Tab", "Tab", "7", "Right", "Down", "KP_3")
wait_for("the typed 7 was not read back", lambda: True if cell(table, 0, 0).name == "1行1列 7" else None)
wait_for("the keypad 3 was not read back", lambda: True if cell(table, 1, 1).name == "2行2列 3" else None)
focused = wait_for("no cell has focus", lambda: next(
    (table.getChildAtIndex(i) for i in range(81)
     if table.getChildAtIndex(i).getState().contains(pyatspi.STATE_FOCUSED)), None))
if focused.name != "2行2列 3":
    sys.exit(f"FAIL: the focused cell is {focused.name!r}")
print("typed 7 and 3: read back as 1行1列 7 and 2行2列 3, the cursor on 2行2列")

# Two undos take the digits back; a hint on the empty board is a note that a
# screen reader finds as a tool tip.
keys("ctrl+z", "ctrl+z")
wait_for("undo was not read back", lambda: True if cell(table, 0, 0).name == "1行1列 空き" else None)
keys("h")
verdict = "一つに決まるマスはもうありません（空きマス81）\n解が二つ以上あります"


def note():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            try:
                if child is not None and child.getRole() == pyatspi.ROLE_TOOL_TIP:
                    return child.name
            except GLib.GError:
                continue  # a tool tip that closed as it was read
    return None


wait_for(f"no note {verdict!r}; the note is {note()!r}", lambda: True if note() == verdict else None)
print("undo, undo, H: the digits gone and the verdict read as a tool tip")

# N on the board: how many of each digit are left, read the same way.
keys("n")
remaining = "残り：" + " ".join(f"{d}が9" for d in range(1, 10))
wait_for(f"no note {remaining!r}; the note is {note()!r}", lambda: True if note() == remaining else None)
print("N: the digits left read as a tool tip")
