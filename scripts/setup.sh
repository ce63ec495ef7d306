#!/usr/bin/env bash
# Everything a fresh Debian 12 machine needs: packages, engines, the build and the demo file.
# Idempotent and non-interactive. Usage: scripts/setup.sh [BUILD_DIR [extra cmake arguments...]]
# OSTRIVAN_TARGETS (space-separated) limits the build to those targets; unset builds everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ostrivan
say() { echo "setup: $*"; }
# One line per stage, with the time it took.
stage_start=$(date +%s.%N)
stage_done() {
  local now
  now=$(date +%s.%N)
  awk -v a="$stage_start" -v b="$now" -v m="$*" 'BEGIN { printf "setup: %s (%.1f s)\n", m, b - a }'
  stage_start=$now
}
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(build-essential cmake ninja-build pkg-config git ca-certificates curl
  qt6-base-dev libgl-dev libvlc-dev libavutil-dev libavformat-dev libavcodec-dev libswscale-dev libvlc-bin
  vlc-plugin-base vlc-plugin-video-output
  ffmpeg nlohmann-json3-dev xvfb xauth wabt binutils espeak-ng python3
  dpkg-dev file) # cpack -G DEB computes the package's dependencies with these
command -v npm >/dev/null || packages+=(npm)
# Only the tests, the package check and the benchmarks use these, so the demo's set-up skips them.
if [ -z "${OSTRIVAN_TARGETS:-}" ]; then
  packages+=(libgtest-dev x11-utils time desktop-file-utils appstream libxml2-utils poppler-utils
    dbus-daemon at-spi2-core python3-pyatspi)
  tests=ON
else
  tests=OFF
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing Debian packages: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  stage_done "Debian packages installed"
else
  stage_done "Debian packages already installed"
fi

cmake_args=(-G Ninja "-DOSTRIVAN_BUILD_TESTS=$tests")
# RNNoise: the system's library when there is one, else the WebAssembly build translated to C.
if pkg-config --exists rnnoise; then
  stage_done "RNNoise: system library $(pkg-config --modversion rnnoise)"
else
  wasm_dir=$cache/rnnoise-wasm-0.2.1
  if [ ! -f "$wasm_dir/package/dist/rnnoise.wasm" ]; then
    say "RNNoise: fetching @jitsi/rnnoise-wasm 0.2.1"
    "$root/scripts/fetch-npm-tarball.sh" "@jitsi/rnnoise-wasm@0.2.1" \
      "sha512-iEj77www43pS2Yq+cfLZb+hFuI7L5ccisBzzPMcOjjLsG4/LAlkD1CY58/8gc84nHdLBGmD/OPIWGnvYnXvB0A==" "$wasm_dir"
  fi
  stage_done "RNNoise: WebAssembly build of @jitsi/rnnoise-wasm 0.2.1 (translated with wasm2c)"
  cmake_args+=("-DOSTRIVAN_RNNOISE_WASM=$wasm_dir/package/dist/rnnoise.wasm")
fi

whisper=$("$root/scripts/build-whisper.sh")
stage_done "whisper-cli: $whisper"
cmake_args+=("-DOSTRIVAN_WHISPER_CLI=$whisper")
model=$("$root/scripts/fetch-model.sh")
[ -n "$model" ] && cmake_args+=("-DOSTRIVAN_WHISPER_MODEL=$model")
stage_done "speech model: ${model:-none}"

cmake -S "$root" -B "$build" "${cmake_args[@]}" "$@" >/dev/null
stage_done "configured $build"
build_args=()
if [ -n "${OSTRIVAN_TARGETS:-}" ]; then
  read -r -a targets <<<"$OSTRIVAN_TARGETS"
  build_args=(--target "${targets[@]}")
fi
cmake --build "$build" -j"$(nproc)" "${build_args[@]}"
stage_done "built ${OSTRIVAN_TARGETS:-everything}"

"$root/scripts/make-demo.sh" "$build/demo/ostrivan-demo.mp4"
stage_done "demo file $build/demo/ostrivan-demo.mp4"
say "ready: $build/bin/OstrivanMediaViewer"
