#!/usr/bin/env bash
# Builds the Debian package from a finished build, validates its desktop entry and AppStream metainfo,
# installs it, runs the unattended playback check from the installed program on the demo file, and removes
# the package again. Prints one verdict line; exits non-zero on any failure.
# Usage: scripts/package-check.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
apt_get() { as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -q "$@"; }
name=ostrivan-media-viewer
log=$build/package-check.log
: >"$log"
fail() {
  echo "package check: FAILED: $*"
  echo "  (details in $log)"
  exit 1
}

step() { # description command...
  local what=$1
  shift
  echo "== $what" >>"$log"
  "$@" >>"$log" 2>&1 || fail "$what"
}

rm -f "$build"/"$name"_*.deb
step "cpack -G DEB" bash -c "cd '$build' && cpack -G DEB"
deb=$(ls "$build"/"$name"_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "cpack made no .deb"

# The package's own files, checked before anything is installed.
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/OstrivanMediaViewer ./usr/share/applications/org.ostrivan.mediaviewer.desktop \
         ./usr/share/metainfo/org.ostrivan.mediaviewer.metainfo.xml \
         ./usr/share/icons/hicolor/64x64/apps/ostrivan-media-viewer.png \
         ./usr/share/ostrivan-media-viewer/ViewerMark.png \
         ./usr/share/ostrivan-media-viewer/Engines/ostrivan-denoise; do
  grep -q " $f\$" <<<"$contents" || fail "$f is missing from $(basename "$deb")"
done
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends" >>"$log"
for d in libc6 libvlc5 libqt6widgets6 vlc-plugin-base vlc-plugin-video-output ffmpeg; do
  grep -qw "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done

remove() { apt_get purge "$name" >>"$log" 2>&1 || true; }
trap remove EXIT
step "installing $(basename "$deb")" apt_get install --reinstall "$deb"
step "desktop-file-validate" desktop-file-validate /usr/share/applications/org.ostrivan.mediaviewer.desktop
step "appstreamcli validate" appstreamcli validate --no-net /usr/share/metainfo/org.ostrivan.mediaviewer.metainfo.xml
[ -x /usr/share/ostrivan-media-viewer/Engines/ostrivan-denoise ] || fail "the installed denoiser is not executable"

demo=$build/demo/ostrivan-demo.mp4
[ -s "$demo" ] || fail "no demo file at $demo (scripts/setup.sh makes it)"
# Run from a neutral directory, so nothing can come from the build tree.
step "/usr/bin/OstrivanMediaViewer --smoke" bash -c "cd / && ALSA_CONFIG_PATH='$root/tests/null-alsa.conf' \
  DBUS_SESSION_BUS_ADDRESS=disabled: XDG_DATA_HOME='$build/package-check-home' \
  xvfb-run -a -s '-screen 0 1920x1080x24' /usr/bin/OstrivanMediaViewer --smoke '$demo'"

remove
trap - EXIT
dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' && fail "the package is still installed"
engines=$(grep -o 'ostrivan-media-viewer/Engines/[^ ]*$' <<<"$contents" | sed 's|.*/||' | grep . | tr '\n' ' ')
echo "package check: passed ($(basename "$deb"), $(du -h "$deb" | cut -f1); engines: ${engines% }; installed, smoke check passed, removed)"
