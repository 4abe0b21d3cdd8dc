#!/usr/bin/env bash
# The real program read by the real screen reader: Orca, on a virtual X display
# with a private D-Bus session, speaking through a server that says nothing.
# Orca logs each utterance before it hands it on, and orca_speech.py checks
# what it would have said after each key.
# usage: orca.sh PROGRAM
set -u
program=$1
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
mkdir "$work/home" "$work/prefs"
cp "$here"/orca/* "$work/prefs/"
# Settings live in memory, the user's own stay untouched, and Qt joins the
# accessibility bus without waiting to be told a reader runs.
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home GSETTINGS_BACKEND=memory
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
timeout 170 xvfb-run -a -s "-screen 0 1280x800x24 -noreset" dbus-run-session -- bash -c '
    program=$1 prefs=$2 log=$3 here=$4
    "$program" & app=$!
    window=$("$here/find_window.sh") || { kill $app; exit 1; }
    # The speech server is a module of the preferences folder.
    PYTHONPATH=$prefs orca --replace -u "$prefs" --debug-file="$log" >"$log.out" 2>&1 & orca=$!
    /usr/bin/python3 "$here/orca_speech.py" "$window" "$log"; status=$?
    kill $orca $app 2>/dev/null; wait 2>/dev/null
    exit $status
' orca "$program" "$work/prefs" "$work/orca.log" "$here"
