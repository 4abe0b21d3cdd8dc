#!/usr/bin/env bash
# Runs the problem reader fuzzer for a bounded time from a few seed files.
# usage: run.sh FUZZER SECONDS
set -euo pipefail
fuzzer=$1
seconds=$2
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
digits=080209070607010208030408010803090506060807020901050807010905060308020401050301080
printf '%s' "$digits" > "$corpus/plain"
printf '%s\r\n' "$digits" > "$corpus/crlf"
printf '%s\r%s' "${digits:0:40}" "${digits:40}" > "$corpus/cr"
printf '%s\032%s' "${digits:0:40}" "$digits" > "$corpus/ctrlz"
printf '%s' "${digits:0:80}" > "$corpus/short"
"$fuzzer" -max_total_time="$seconds" -max_len=512 -print_final_stats=1 "$corpus" 2>&1 | tail -15
