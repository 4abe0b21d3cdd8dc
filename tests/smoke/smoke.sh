#!/usr/bin/env bash
# Starts the program on a virtual X display with the xcb platform, waits for its
# window to map, closes it like a window manager would and expects status 0.
# usage: smoke.sh PROGRAM CLOSE_WINDOW_HELPER
set -u
program=$1
closer=$2
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash -c '
    "$1" & pid=$!
    if ! "$2" "マスメヨミ" 90; then kill $pid; exit 1; fi
    for _ in $(seq 900); do
        kill -0 $pid 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 $pid 2>/dev/null; then echo "still running after close"; kill $pid; exit 1; fi
    wait $pid; status=$?
    echo "exit status $status"
    exit $status
' smoke "$program" "$closer"
