#!/usr/bin/env bash
# Prints the id of the program's visible window once it has mapped, or fails
# after ninety seconds without one: a guard against a hang, not a time it
# needs, since a loaded machine may take long to map a window.
# usage: find_window.sh
for _ in $(seq 1800); do
    window=$(xdotool search --onlyvisible --name "^マスメヨミ\$" 2>/dev/null | head -1)
    [ -n "$window" ] && { echo "$window"; exit 0; }
    sleep 0.05
done
echo "FAIL: no window" >&2
exit 1
