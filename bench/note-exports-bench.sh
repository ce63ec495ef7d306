#!/usr/bin/env bash
# Prints export times for 1,000 notes in each text format. Usage: bench/note-exports-bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target ov_note_exports_bench >/dev/null
"$build/tests/ov_note_exports_bench"
