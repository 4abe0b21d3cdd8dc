#!/usr/bin/env bash
# Builds and runs every test: the suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzzers, the Debian package installed into a
# scratch root, and last the optimised suite, so the run closes with its
# summary.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
install_missing "${PROGRAM_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" qt6-base-private-dev libgtest-dev libbenchmark-dev xvfb xauth libx11-dev libxtst-dev libxdamage-dev \
    openbox xdotool x11-utils xclip dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 clang libclang-rt-14-dev lintian man-db desktop-file-utils appstream \
    shared-mime-info libglib2.0-bin acl attr bindfs orca poppler-utils

# Tests run one to a core, and never fewer than two at once.
jobs=$(nproc)
[ "$jobs" -ge 2 ] || jobs=2

# Each fuzzer for its seconds: side by side when each has a core of its own,
# else one after another. Their summaries come in this order either way.
run_fuzzers() {
    local fuzzers=(problem_reader_fuzz:60 text_reader_fuzz:20 grid_finder_fuzz:20)
    local fuzzer
    if [ "$jobs" -lt ${#fuzzers[@]} ]; then
        for fuzzer in "${fuzzers[@]}"; do bash fuzz/run.sh "build/fuzz/fuzz/${fuzzer%:*}" "${fuzzer#*:}"; done
        return
    fi
    local logs pids=() failed=0 i
    logs=$(mktemp -d)
    for fuzzer in "${fuzzers[@]}"; do
        bash fuzz/run.sh "build/fuzz/fuzz/${fuzzer%:*}" "${fuzzer#*:}" >"$logs/${fuzzer%:*}" 2>&1 &
        pids+=($!)
    done
    for i in "${!fuzzers[@]}"; do
        wait "${pids[$i]}" || failed=1
        cat "$logs/${fuzzers[$i]%:*}"
    done
    rm -rf "$logs"
    return "$failed"
}

cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$jobs"

cmake --preset fuzz
cmake --build --preset fuzz
run_fuzzers

cmake --preset ci
cmake --build --preset ci
bash packaging/check-package.sh build/ci build/ci/tests/close_window
ctest --preset ci -j "$jobs"
