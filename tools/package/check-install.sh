#!/usr/bin/env bash
# Installs a build into a staging prefix, checks the desktop metadata, and plays level 1 from its
# replay with the installed executable, started from another folder so nothing resolves against
# the source tree's content by accident.
# Then makes the .deb and checks that it depends on the libraries the game links.
# Usage: tools/package/check-install.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
src=$PWD
build=${1:-build}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
desktop-file-validate "$stage/usr/share/applications/io.github.brenvolt.Brenvolt.desktop"
appstreamcli validate --no-net "$stage/usr/share/metainfo/io.github.brenvolt.Brenvolt.metainfo.xml" >/dev/null
for size in 32 48 64 128 256; do
  test -s "$stage/usr/share/icons/hicolor/${size}x${size}/apps/io.github.brenvolt.Brenvolt.png"
done
cp "$src/tests/replays/level01.json" "$stage/replay.json"
cd /
log=$("$stage/usr/bin/brenvolt" --headless --scene Game --level 0 --input "$stage/replay.json" --seconds 40 \
  --save-dir "$stage/save")
if ! grep -q "^Level Complete$" <<<"$log"; then
  echo "check-install: the installed game did not complete level 1" >&2
  tail -20 <<<"$log" >&2
  exit 1
fi
cd "$src/$build"
rm -f brenvolt_*.deb
cpack -G DEB >/dev/null
depends=$(dpkg-deb -f brenvolt_*.deb Depends)
for lib in libsdl2-2.0-0 libsdl2-image libsdl2-ttf libsdl2-mixer libbox2d libsqlite3 fonts-dejavu-core; do
  if ! grep -q "$lib" <<<"$depends"; then
    echo "check-install: the package does not depend on $lib (Depends: $depends)" >&2
    exit 1
  fi
done
echo "check-install: installed into a staging prefix, metadata valid, level 1 completed; $(ls brenvolt_*.deb) made"
