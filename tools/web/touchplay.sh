#!/bin/sh
# Plays levels of the browser build by touch on its on-screen buttons (touchplay.js): serves
# build-web/game on loopback and drives Chromium, in a window on a private Xvfb display, over
# DevTools. Screenshots, each level's console and result.json go to OUTDIR (default
# build-web/touchplay). Exit status 0 when every level reached "Level Complete".
# Usage: tools/web/touchplay.sh [--headless] [--out OUTDIR] [--replays DIR] LEVEL...
#   LEVEL counts from 1; its replay is DIR/levelNN.json (default tests/replays).
#   --headless: Chromium without a window (no Xvfb needed).
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
GAME=${BRENVOLT_WEB_BUILD:-$ROOT/build-web}/game
OUT=${BRENVOLT_WEB_BUILD:-$ROOT/build-web}/touchplay
REPLAYS=$ROOT/tests/replays
HEADLESS=""
while [ $# -gt 0 ]; do
  case "$1" in
    --headless) HEADLESS=--headless=new; shift ;;
    --out) OUT=$2; shift 2 ;;
    --replays) REPLAYS=$(cd "$2" && pwd); shift 2 ;;
    -*) echo "touchplay.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: tools/web/touchplay.sh [--headless] [--out OUTDIR] [--replays DIR] LEVEL..." >&2; exit 2; }
[ -f "$GAME/brenvolt.html" ] || { echo "touchplay.sh: no $GAME/brenvolt.html: run tools/web/build.sh" >&2; exit 1; }
command -v chromium > /dev/null || { echo "touchplay.sh: apt-get install chromium" >&2; exit 1; }
[ -n "$HEADLESS" ] || command -v Xvfb > /dev/null || { echo "touchplay.sh: apt-get install xvfb (or --headless)" >&2; exit 1; }
mkdir -p "$OUT"
TMP=$(mktemp -d)
PORTS=$(python3 -c 'import socket
s=[socket.socket() for _ in range(2)]
[x.bind(("127.0.0.1",0)) for x in s]
print(*[x.getsockname()[1] for x in s])')
WEB=${PORTS% *} DEVTOOLS=${PORTS#* }
SERVER="" BROWSER="" DISPLAY_SERVER=""
cleanup() {
  for pid in $BROWSER $SERVER $DISPLAY_SERVER; do kill "$pid" 2> /dev/null || true; done
  for pid in $BROWSER $SERVER $DISPLAY_SERVER; do wait "$pid" 2> /dev/null || true; done
  # Chromium's helpers may still be writing the profile a moment after it ends.
  rm -rf "$TMP" 2> /dev/null || { sleep 1; rm -rf "$TMP"; }
}
trap cleanup EXIT
trap "exit 1" INT TERM

if [ -z "$HEADLESS" ]; then
  # A display of its own, numbered by the server (-displayfd), so parallel runs never collide.
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3> "$TMP/display" > "$OUT/xvfb.log" 2>&1 &
  DISPLAY_SERVER=$!
  i=0
  until [ -s "$TMP/display" ]; do
    i=$((i + 1))
    [ $i -lt 50 ] || { echo "touchplay.sh: Xvfb did not start (see $OUT/xvfb.log)" >&2; exit 1; }
    sleep 0.1
  done
  DISPLAY=:$(head -1 "$TMP/display")
  export DISPLAY
fi

python3 "$ROOT/tools/web/serve.py" "$WEB" "$GAME" &
SERVER=$!
# --no-sandbox: the sandbox cannot start as root. SwiftShader draws WebGL without a GPU. A window
# with no window manager above it may count as hidden: the flags keep its frames and timers going.
chromium $HEADLESS --no-sandbox --no-first-run --disable-gpu-sandbox --use-angle=swiftshader \
  --enable-unsafe-swiftshader --remote-debugging-address=127.0.0.1 --remote-debugging-port="$DEVTOOLS" \
  --user-data-dir="$TMP/profile" --window-position=0,0 --window-size=1280,900 \
  --autoplay-policy=no-user-gesture-required --disable-background-timer-throttling \
  --disable-renderer-backgrounding --disable-backgrounding-occluded-windows about:blank \
  > "$OUT/chromium.log" 2>&1 &
BROWSER=$!
i=0
until python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$DEVTOOLS/json/version')" 2> /dev/null; do
  i=$((i + 1))
  [ $i -lt 100 ] || { echo "touchplay.sh: Chromium did not start (see $OUT/chromium.log)" >&2; exit 1; }
  sleep 0.2
done
node "$ROOT/tools/web/touchplay.js" "$DEVTOOLS" "http://127.0.0.1:$WEB/brenvolt.html" "$OUT" \
  "$REPLAYS" "$@"
