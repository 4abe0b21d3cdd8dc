#!/usr/bin/env bash
# Under a real window manager (openbox) on a virtual X display: the window's
# frame stands at 227,107, and a message box's frame is centred on the screen.
# usage: frame_position.sh PROGRAM
set -u
program=$1
export QT_QPA_PLATFORM=xcb
exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash -c '
    fail() { echo "$*"; kill $pid $wm 2>/dev/null; exit 1; }
    # Waits until the n-th visible window titled マスメヨミ has a frame around it.
    framed() {
        for _ in $(seq 1800); do
            id=$(xdotool search --onlyvisible --name "^マスメヨミ\$" 2>/dev/null | sed -n "$1p")
            [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS | grep -q = && { echo "$id"; return 0; }
            sleep 0.05
        done
        return 1
    }
    # The frame: the client area less the frame extents, and the whole size.
    frame() {
        local info ext
        info=$(xwininfo -id "$1")
        ext=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed "s/.*= //; s/,//g")
        set -- $ext
        local x y w h
        x=$(sed -n "s/.*Absolute upper-left X: *//p" <<<"$info")
        y=$(sed -n "s/.*Absolute upper-left Y: *//p" <<<"$info")
        w=$(sed -n "s/.*Width: *//p" <<<"$info")
        h=$(sed -n "s/.*Height: *//p" <<<"$info")
        echo $((x - $1)) $((y - $3)) $((w + $1 + $2)) $((h + $3 + $4))
    }
    openbox --config-file /dev/null >/dev/null 2>&1 & wm=$!
    for _ in $(seq 900); do xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" && break; sleep 0.05; done
    "$1" & pid=$!
    main=$(framed 1) || fail "the window never got a frame"
    read -r x y _ _ <<<"$(frame "$main")"
    echo "window frame at $x,$y"
    [ "$x,$y" = "227,107" ] || fail "the frame stands at $x,$y, not 227,107"

    xdotool windowfocus --sync "$main" key --clearmodifiers alt+h a
    box=$(framed 2) || fail "the about box never appeared"
    [ "$box" = "$main" ] && box=$(xdotool search --onlyvisible --name "^マスメヨミ\$" | grep -v "^$main\$" | head -1)
    read -r x y w h <<<"$(frame "$box")"
    cx=$((x + w / 2)); cy=$((y + h / 2))
    echo "message box frame centred at $cx,$cy"
    [ $((cx - 640)) -ge -2 ] && [ $((cx - 640)) -le 2 ] && [ $((cy - 400)) -ge -2 ] && [ $((cy - 400)) -le 2 ] ||
        fail "the box is centred at $cx,$cy, not 640,400"
    kill $pid $wm
    exit 0
' frame "$program"
