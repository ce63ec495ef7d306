#!/usr/bin/env bash
# Prints load, save and table reload times for 10,000 notes, and the time to find the notes of a renamed 4 GB
# file (sparse, made here). Usage: bench/notes-bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target ov_notes_bench >/dev/null
big=$(mktemp -d)
trap 'rm -rf "$big"' EXIT
truncate -s 4G "$big/delivery.mov"
head -c 2M /dev/urandom | dd of="$big/delivery.mov" conv=notrunc status=none
xvfb-run -a "$build/tests/ov_notes_bench" "$big/delivery.mov"
