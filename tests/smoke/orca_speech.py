"""Presses keys on the real program while Orca runs, and checks what Orca says.

usage: orca_speech.py WINDOW_ID ORCA_DEBUG_LOG
Each step presses keys with xdotool, then waits until Orca's log holds the
utterances the step expects, in order, after the keys.
"""
import re
import subprocess
import sys
import time

import pyatspi

window, log = sys.argv[1], sys.argv[2]
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{", re.S)


def spoken():
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            return [u.strip() for u in UTTERANCE.findall(f.read())]
    except FileNotFoundError:
        return []


def wait_for(what, done, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if done():
            return
        time.sleep(0.05)
    print("spoken so far:", *spoken(), sep="\n  ")
    sys.exit(f"FAIL: {what}")


def contains_in_order(heard, expected):
    at = 0
    for utterance in heard:
        if at < len(expected) and expected[at] in utterance:
            at += 1
    return at == len(expected)


def step(keys, expected, absent=()):
    """Presses keys and waits until the expected texts are spoken after them."""
    before = len(spoken())
    subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "--clearmodifiers", *keys], check=True)
    wait_for(f"after {' '.join(keys)}, not {expected!r} in {spoken()[before:]!r}",
             lambda: contains_in_order(spoken()[before:], expected))
    heard = spoken()[before:]
    for text in absent:
        if any(text in utterance for utterance in heard):
            sys.exit(f"FAIL: after {' '.join(keys)}, {text!r} in {heard!r}")
    print(f"{' '.join(keys)}: {' | '.join(heard)}")
    return heard


def board_has_focus():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "masumeyomi":
            continue
        stack = [app]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            if node.getRole() == pyatspi.ROLE_TABLE:
                return node.getState().contains(pyatspi.STATE_FOCUSED)
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount))
    return False


wait_for("Orca never started", lambda: any("Screen reader on" in u for u in spoken()))
example_one = "060809030803060105070301080204080903010905020908070501020508040701020608080607010"
subprocess.run(["xclip", "-selection", "clipboard"], input=example_one.encode(), check=True)

# Focus starts on 実行; Tab, Tab reaches the board after クリア, on its first cell.
step(["Tab", "Tab"], ["盤面", "1行1列 空き"])
step(["Right"], ["1行2列 空き"])
step(["Right"], ["1行3列 空き"], absent=["1行9列"])
step(["7"], ["1行3列 7"])
step(["Delete"], ["1行3列 空き"])
step(["ctrl+v"], ["盤面が変わりました（空きマス41）"])
step(["alt+e"], ["41マス埋まりました（空きマス0）"], absent=["push button"])
wait_for("the focus left the board after Alt+E", board_has_focus)
step(["alt+e"], ["埋まるマスはありませんでした（空きマス0）"])
step(["alt+c"], ["盤面が変わりました（空きマス81）"], absent=["push button"])
step(["n"], ["残り：1が9"])
# On a button, Space presses it and the focus stays there.
step(["shift+Tab", "shift+Tab"], ["実行"])
step(["ctrl+v"], ["盤面が変わりました（空きマス41）"])
step(["space"], ["41マス埋まりました（空きマス0）"])
print("Orca said each change, and the focus stayed on the board")
