#!/usr/bin/env bash
# Prints frame-accuracy and latency figures of the review transport under Xvfb (see bench/transport-bench.cpp).
# Usage: bench/transport-bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target ov_transport_bench >/dev/null
export ALSA_CONFIG_PATH=$root/tests/null-alsa.conf
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_DATA_HOME=$data
# The harness sets the reviewer name and forgets resume points and the save folder: not the user's own.
export XDG_CONFIG_HOME=$data/config
xvfb-run -a -s "-screen 0 1920x1080x24" "$build/tests/ov_transport_bench"
