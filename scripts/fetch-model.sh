#!/usr/bin/env bash
# Fetches ggml-tiny.bin where the network allows it; never fails set-up. Prints the model's path when it has one.
set -uo pipefail
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ostrivan/models
model=$cache/ggml-tiny.bin
url=https://huggingface.co/ggerganov/whisper.cpp/resolve/main/ggml-tiny.bin
sha1=bd577a113a864445d4c299885e0cb97d4ba92b5f
if [ -f "$model" ]; then echo "$model"; exit 0; fi
mkdir -p "$cache"
# After a failed attempt, wait a day before trying again, so offline set-up runs stay quick.
unreachable=$cache/.unreachable
if [ -n "$(find "$unreachable" -mmin -1440 2>/dev/null)" ]; then
  echo "setup: ggml-tiny.bin could not be downloaded within the last day (remove $unreachable to retry now)" >&2
  exit 0
fi
if command -v curl >/dev/null && curl -fsSL --connect-timeout 5 --max-time 300 -o "$model.part" "$url" 2>/dev/null \
   && [ "$(sha1sum "$model.part" | cut -d' ' -f1)" = "$sha1" ]; then
  mv "$model.part" "$model"
  rm -f "$unreachable"
  echo "$model"
  exit 0
fi
rm -f "$model.part"
touch "$unreachable"
echo "setup: ggml-tiny.bin could not be downloaded here; speech analysis stays unavailable until it is placed in Engines/" >&2
exit 0
