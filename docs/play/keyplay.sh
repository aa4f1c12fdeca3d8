#!/usr/bin/env bash
# Plays one level in a window under Xvfb with the keyboard, as a player would, through xplay:
# the level's replay (tests/replays/levelNN.json) becomes xdotool key presses and releases at its
# times after the level appears, with screenshots along the way.
#   docs/play/keyplay.sh LEVEL OUTDIR [DELAY]
# DELAY: seconds from the program's start to the replay's time 0, which is two frames before the
# level's "StartEvent" line (where a headless replay run has it); measured by a first run, then
# given to the next ones. Each run prints the delay it measured, so the drift of the key times
# from the level's clock is known. A new empty save folder every run.
# Writes OUTDIR/levelNN-*.png, OUTDIR/levelNN.log (the game's output, each line stamped with
# seconds since the start) and says whether "Level Complete" was reached.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
XPLAY=${XPLAY:-/work/shared/tools/xplay}
[ $# -ge 2 ] && [ "$1" -ge 1 ] 2> /dev/null || { echo "usage: docs/play/keyplay.sh LEVEL OUTDIR [DELAY]" >&2; exit 2; }
level=$1 out=$2 delay=${3:-0.3}
tag=$(printf 'level%02d' "$level")
replay=$ROOT/tests/replays/$tag.json
[ -f "$replay" ] || { echo "keyplay.sh: no replay $replay" >&2; exit 2; }
mkdir -p "$out"
save=$(mktemp -d)
stamps=$out/$tag.log
# Key names for xdotool, replay times moved by DELAY; screenshots every 5 s off the presses.
mapfile -t acts < <(python3 - "$replay" "$delay" "$out/$tag" <<'EOF'
import json, sys
replay, delay, prefix = sys.argv[1], float(sys.argv[2]), sys.argv[3]
keys = {"right": "Right", "left": "Left", "jump": "space", "space": "space", "up": "Up"}
changes = []
for e in json.load(open(replay))["events"]:
    if "down" in e: changes.append((e["t"], "keydown", e["down"]))
    elif "up" in e: changes.append((e["t"], "keyup", e["up"]))
    elif "tap" in e:
        changes.append((e["t"], "keydown", e["tap"]))
        changes.append((e["t"] + e.get("hold", 0.1), "keyup", e["tap"]))
last = max(t for t, _, _ in changes)
for t, kind, name in changes:
    print(f"{delay + t:.3f} {kind}:{keys[name.lower()]}")
# The end portal is a few seconds past the last press; the result panel shows after it.
t = 0.3
while t < last + 7:
    s = t
    while any(abs(s - c[0]) < 0.3 for c in changes): s += 0.1
    print(f"{delay + s:.3f} shot:{prefix}-t{s:.1f}.png")
    t += 5
print(f"{delay + last + 9:.3f} shot:{prefix}-end.png")
# The interstitial after a level covers its result panel until CLOSE is clicked.
print(f"{delay + last + 9.5:.3f} click:640,545")
print(f"{delay + last + 11:.3f} shot:{prefix}-complete.png")
EOF
)
args=()
for a in "${acts[@]}"; do args+=(--at ${a%% *} "${a#* }"); done
# The game's output, line-buffered, each line stamped with the seconds since the start; exec keeps
# the game itself the program xplay ends.
"$XPLAY" "${args[@]}" -- bash -c 'start=$(date +%s.%N); exec stdbuf -oL "$0" "$@" > >(python3 -u -c "
import sys, time
start = float(sys.argv[1])
for line in sys.stdin: print(f\"{time.time() - start:8.3f} {line}\", end=\"\")" "$start" > "'"$stamps"'")' \
  "$ROOT/build/brenvolt" --scene Game --level $((level - 1)) --save-dir "$save"
sleep 0.5
rm -rf "$save"
started=$(awk -v l="StartEvent:Brenvolt:Level $level" 'index($0, l) {print $1; exit}' "$stamps")
complete=$(awk '/Level Complete/ {print $1; exit}' "$stamps")
measured=$(awk -v s="${started:-0}" 'BEGIN{printf "%.3f", s - 2 / 60}')
echo "$tag: level start at ${started:-never} s, delay $measured s (keys assumed $delay s); Level Complete: ${complete:-no}"
[ -n "$complete" ]
