#!/usr/bin/env bash
# The real program on a virtual X display with a private D-Bus session and the
# accessibility bus, read as a screen reader reads it (screen_reader.py).
# usage: screen_reader.sh PROGRAM
set -u
program=$1
here=$(dirname "$(realpath "$0")")
runtime=$(mktemp -d)
chmod 0700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb
# Qt puts itself on the accessibility bus only when told so or when a screen
# reader is known to run.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" dbus-run-session -- bash -c '
    "$1" & pid=$!
    window=$("$2/find_window.sh") || { kill $pid; exit 1; }
    /usr/bin/python3 "$2/screen_reader.py" "$window"; status=$?
    kill $pid; wait $pid 2>/dev/null
    exit $status
' screen_reader "$program" "$here"
