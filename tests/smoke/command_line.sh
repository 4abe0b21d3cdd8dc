#!/usr/bin/env bash
# The real program's command line on a virtual X display: --help, --version,
# and refusals with their exit statuses; a file given is opened once the window
# is shown (read back through the clipboard), a picture given is read as the
# puzzle it shows, and a missing file is reported in a message box.
# usage: command_line.sh PROGRAM
set -u
program=$1
page=$(dirname "$(realpath "$0")")/../picture/pages/table-dejavu-light.png
export QT_QPA_PLATFORM=xcb
# Without -noreset the server resets whenever its last client leaves, and a
# program started during the reset cannot connect.
exec xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash -c '
    program=$1
    page=$2
    failed=0
    fail() { echo "FAIL: $*"; failed=1; }
    expect() {  # expect STATUS PATTERN ARGS...: the exit status and a line of the output
        local status=$1 pattern=$2 out got
        shift 2
        out=$(timeout 90 "$program" "$@" 2>&1); got=$?
        if [ "$status" = nonzero ]; then
            [ "$got" -ne 0 ] || fail "$* exited with 0"
        else
            [ "$got" -eq "$status" ] || fail "$* exited with $got, not $status"
        fi
        grep -q -- "$pattern" <<<"$out" || fail "$* did not say \"$pattern\": $out"
        echo "$*: status $got"
    }
    windows() { xdotool search --onlyvisible --name "^マスメヨミ\$" 2>/dev/null | wc -l; }
    expect 0 "FILE" --help
    expect 0 "masumeyomi 0.10" --version
    expect nonzero "一つだけ" a.npl b.npl
    expect nonzero "bogus" --bogus
    # A new puzzle is printed, the same for the same seed, with no window and
    # no display.
    beginner=000000065001209004674030000809003700000000000003800406000090621700305900290000000
    expect 0 "^$beginner\$" --new 1 --seed 1
    expect 0 "^$beginner\$" --new 初級 --seed 1
    expect 0 "^初級（スコア [0-9]*）\$" --new easy --seed 1
    expect 0 "^シード [0-9]*\$" --new hard
    expect nonzero "難しさは" --new 6
    expect nonzero "一緒に使います" --seed 1
    out=$(env -u DISPLAY QT_QPA_PLATFORM=xcb timeout 90 "$program" --new medium --seed 3 | head -1)
    [ ${#out} -eq 81 ] || fail "--new without a display printed \"$out\""
    [ "$(windows)" -eq 0 ] || fail "a refused command line showed a window"

    dir=$(mktemp -d)
    digits=060809030803060105070301080204080903010905020908070501020508040701020608080607010
    # The file is opened by the bytes of its name, UTF-8 or not, and a file of
    # another program as text.
    # The puzzle the picture shows, as a copy gives it.
    shown=530070000600195000098000060800060003400803001700020006060000280000419005000080079
    for name in one.npl "$(printf "\377\376")".npl one.sdk page.png; do
        printf %s "$digits" > "$dir/$name"
        [ "$name" = page.png ] && cp "$page" "$dir/$name" && digits=$shown
        "$program" "$dir/$name" & pid=$!
        for _ in $(seq 1800); do [ "$(windows)" -ge 1 ] && break; sleep 0.05; done
        window=$(xdotool search --onlyvisible --name "^マスメヨミ\$" | head -1)
        [ -n "$window" ] || fail "no window for a file given"
        copied=""
        for _ in $(seq 900); do
            xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+c 2>/dev/null
            copied=$(timeout 2 xclip -o -selection clipboard 2>/dev/null) && [ "$copied" = "$digits" ] && break
            sleep 0.05
        done
        [ "$copied" = "$digits" ] || fail "the board holds \"$copied\", not the file given ($(printf %q "$name"))"
        echo "file given ($(printf %q "$name")): board read back through the clipboard"
        kill $pid; wait $pid 2>/dev/null
    done

    "$program" "$dir/missing.npl" & pid=$!
    for _ in $(seq 1800); do [ "$(windows)" -ge 2 ] && break; sleep 0.05; done
    [ "$(windows)" -ge 2 ] || fail "no message box for a missing file"
    echo "missing file: a message box"
    kill $pid; wait $pid 2>/dev/null
    rm -rf "$dir"
    exit $failed
' command_line "$program" "$page"
