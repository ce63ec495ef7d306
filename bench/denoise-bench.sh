#!/usr/bin/env bash
# Prints figures for ostrivan-denoise:
#   1. throughput as a multiple of real time on 10 minutes of 48 kHz mono audio (the program is single-threaded,
#      so this is one core; best of 3 runs, by elapsed and by CPU time), for this build and, side by side in the
#      same run, for the baseline build of commit 43abcb0 (explicit bounds checks in the translated RNNoise);
#   2. how far this build's output is from the baseline's on the same input (identical, or the
#      signal-to-difference ratio in dB);
#   3. peak resident memory (GNU time's maximum resident set size) for a 10 s and for the 10 min input.
# The baseline is built once from the repository's own history into ~/.cache/ostrivan.
# Usage: bench/denoise-bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
program=$build/share/ostrivan-media-viewer/Engines/ostrivan-denoise
cmake --build "$build" --target ostrivan-denoise >/dev/null
if [ ! -x /usr/bin/time ]; then
  echo "GNU time is missing: install the Debian package time (scripts/setup.sh does)" >&2
  exit 1
fi

baseline_commit=43abcb0
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ostrivan/denoise-baseline-$baseline_commit
baseline=$cache/build/bin/ostrivan-denoise
if [ ! -x "$baseline" ]; then
  if ! git -C "$root" cat-file -e "$baseline_commit^{commit}" 2>/dev/null; then
    echo "baseline commit $baseline_commit is not in this clone's history (shallow clone?): fetch it first" >&2
    exit 1
  fi
  echo "building the baseline ostrivan-denoise of $baseline_commit into $cache"
  rm -rf "$cache"
  mkdir -p "$cache/src"
  git -C "$root" archive "$baseline_commit" denoise cmake/Rnnoise.cmake | tar -x -C "$cache/src"
  # Just enough of the top-level project for denoise/ to configure on its own.
  cat >"$cache/src/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(OstrivanDenoiseBaseline C)
set(CMAKE_C_STANDARD 11)
set(OSTRIVAN_WARNINGS "")
set(OSTRIVAN_ENGINES_DIR ${CMAKE_BINARY_DIR}/bin)
find_package(PkgConfig REQUIRED)
add_subdirectory(denoise)
CMAKE
  cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
  cmake -S "$cache/src" -B "$cache/build" -G Ninja -DCMAKE_BUILD_TYPE="$(cache_value CMAKE_BUILD_TYPE)" \
    -DOSTRIVAN_RNNOISE_WASM="$(cache_value OSTRIVAN_RNNOISE_WASM)" >/dev/null
  cmake --build "$cache/build" --target ostrivan-denoise >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pink noise over a tone: RNNoise's cost does not depend on the content.
make_input() { # seconds output
  ffmpeg -nostdin -y -loglevel error \
    -f lavfi -i "anoisesrc=color=pink:amplitude=0.05:sample_rate=48000:duration=$1:seed=3" \
    -f lavfi -i "sine=frequency=300:sample_rate=48000:duration=$1" \
    -filter_complex "[0][1]amix=inputs=2:normalize=0" -ac 1 -ar 48000 -f s16le "$2"
}
make_input 10 "$work/short.raw"
make_input 600 "$work/long.raw"

# run PROGRAM INPUT OUTPUT: prints "elapsed_seconds cpu_seconds max_rss_kb"
run() {
  /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$1" "$2" "$3"
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time.txt"
}
faster() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

echo "program:  $program"
echo "baseline: $baseline ($baseline_commit)"
best_new= best_new_cpu= best_old= best_old_cpu=
# Alternating runs, so both builds see the same load.
for i in 1 2 3; do
  read -r elapsed cpu rss < <(run "$program" "$work/long.raw" "$work/new.raw")
  echo "run $i on 600 s, this build: $elapsed s elapsed, $cpu s CPU, peak RSS $rss KB"
  if [ -z "$best_new" ] || faster "$elapsed" "$best_new"; then best_new=$elapsed; fi
  if [ -z "$best_new_cpu" ] || faster "$cpu" "$best_new_cpu"; then best_new_cpu=$cpu; fi
  long_rss=$rss
  read -r elapsed cpu _ < <(run "$baseline" "$work/long.raw" "$work/old.raw")
  echo "run $i on 600 s, baseline:   $elapsed s elapsed, $cpu s CPU"
  if [ -z "$best_old" ] || faster "$elapsed" "$best_old"; then best_old=$elapsed; fi
  if [ -z "$best_old_cpu" ] || faster "$cpu" "$best_old_cpu"; then best_old_cpu=$cpu; fi
done
# On a busy machine elapsed time includes waiting for a core; CPU time does not.
awk -v t="$best_new" -v c="$best_new_cpu" -v ot="$best_old" -v oc="$best_old_cpu" 'BEGIN {
  printf "throughput, this build: %.1fx real time by elapsed time (600 s of audio in %.2f s, one thread), %.1fx by CPU time\n",
         600 / t, t, 600 / c
  printf "throughput, baseline:   %.1fx real time by elapsed time (600 s of audio in %.2f s, one thread), %.1fx by CPU time\n",
         600 / ot, ot, 600 / oc
  printf "speed-up over the baseline: %.2fx by elapsed time, %.2fx by CPU time\n", ot / t, oc / c }'
echo "load average while measuring: $(cut -d' ' -f1-3 /proc/loadavg)"

if cmp -s "$work/new.raw" "$work/old.raw"; then
  echo "output against the baseline: identical ($(stat -c %s "$work/new.raw") bytes)"
else
  # Signal (the baseline's output) against the difference, over every 16-bit sample.
  paste <(od -An -v -td2 -w2 "$work/old.raw") <(od -An -v -td2 -w2 "$work/new.raw") | awk '
    { s += $1 * $1; d += ($1 - $2) * ($1 - $2) }
    END { printf "output against the baseline: differs, signal-to-difference %.1f dB\n",
                 d > 0 ? 10 * log(s / d) / log(10) : 999 }'
fi

read -r _ _ short_rss < <(run "$program" "$work/short.raw" "$work/out.raw")
echo "peak RSS: 10 s input $short_rss KB, 600 s input $long_rss KB (difference $((long_rss - short_rss)) KB)"
