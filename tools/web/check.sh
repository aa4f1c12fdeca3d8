#!/bin/sh
# Plays the browser build in headless Chromium: serves build-web/game on loopback, drives the
# page through DevTools (check.js) and leaves the screenshots, the console and the timings in
# OUTDIR (default build-web/check). Exit status 0 when a new player reached level 1, a returning
# one saw Home, and a tap on PLAY started level 1.
# Usage: tools/web/check.sh [OUTDIR]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
GAME=${BRENVOLT_WEB_BUILD:-$ROOT/build-web}/game
OUT=${1:-${BRENVOLT_WEB_BUILD:-$ROOT/build-web}/check}
[ -f "$GAME/brenvolt.html" ] || { echo "check.sh: no $GAME/brenvolt.html: run tools/web/build.sh" >&2; exit 1; }
command -v chromium > /dev/null || { echo "check.sh: apt-get install chromium" >&2; exit 1; }
mkdir -p "$OUT"
PROFILE=$(mktemp -d)
# Free loopback ports, chosen by the system.
PORTS=$(python3 -c 'import socket
s=[socket.socket() for _ in range(2)]
[x.bind(("127.0.0.1",0)) for x in s]
print(*[x.getsockname()[1] for x in s])')
set -- $PORTS
WEB=$1 DEVTOOLS=$2

python3 "$ROOT/tools/web/serve.py" "$WEB" "$GAME" &
SERVER=$!
# --no-sandbox: the sandbox cannot start as root. SwiftShader draws WebGL without a GPU.
chromium --headless=new --no-sandbox --no-first-run --disable-gpu-sandbox --use-angle=swiftshader \
  --enable-unsafe-swiftshader --remote-debugging-address=127.0.0.1 --remote-debugging-port="$DEVTOOLS" \
  --user-data-dir="$PROFILE" --window-size=1280,720 --autoplay-policy=no-user-gesture-required about:blank \
  > "$OUT/chromium.log" 2>&1 &
BROWSER=$!
cleanup() {
  kill "$BROWSER" "$SERVER" 2> /dev/null || true
  wait "$BROWSER" "$SERVER" 2> /dev/null || true
  # Chromium's helpers may still be writing the profile a moment after it ends.
  rm -rf "$PROFILE" 2> /dev/null || { sleep 1; rm -rf "$PROFILE"; }
}
trap cleanup EXIT
trap "exit 1" INT TERM
# Chromium answers on its DevTools port once it is up.
i=0
until python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$DEVTOOLS/json/version')" 2> /dev/null; do
  i=$((i + 1))
  [ $i -lt 100 ] || { echo "check.sh: Chromium did not start (see $OUT/chromium.log)" >&2; exit 1; }
  sleep 0.2
done
node "$ROOT/tools/web/check.js" "$DEVTOOLS" "http://127.0.0.1:$WEB/brenvolt.html" "$OUT"
