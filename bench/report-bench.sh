#!/usr/bin/env bash
# Prints the review report's time with 100 stills on the demo file, HTML and PDF, beside one FFmpeg run per
# still, in ROUNDS rounds (2 unless set); keeps both reports in KEEP_DIR when given.
# Usage: [ROUNDS=n] bench/report-bench.sh [BUILD_DIR] [KEEP_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target ov_report_bench >/dev/null
demo=$build/demo/ostrivan-demo.mp4
"$root/scripts/make-demo.sh" "$demo"
duration=$(ffprobe -v error -select_streams v:0 -show_entries stream=duration -of csv=p=0 "$demo")
QT_QPA_PLATFORM=offscreen "$build/tests/ov_report_bench" "$(command -v ffmpeg)" "$demo" \
  "$(awk -v s="$duration" 'BEGIN { printf "%d", s * 1000 }')" "${ROUNDS:-2}" ${2:+"$2"}
