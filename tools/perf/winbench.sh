#!/usr/bin/env bash
# The windowed cost of a level, side by side with the bare-SDL floor (and SuperTux when it is
# installed), in one run: CPU %, peak RSS, allocations per frame and the time to the first frame.
#   tools/perf/winbench.sh [build-dir]
# Environment: ROUNDS (5), WARMUP (4 s), MEASURE (8 s), LEVEL (0), REPLAY (tests/replays/level01.json),
# PEER (the SuperTux binary; empty skips it), PEER_LEVEL, BASE (another build folder, measured as
# "before" in the same rounds: a change's effect side by side).
# Each program runs in its own Xvfb at 1280x720 with SDL's software renderer and no framebuffer
# acceleration; rounds interleave game, peer and floor, and the medians are printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
rounds=${ROUNDS:-5} warm=${WARMUP:-4} meas=${MEASURE:-8} level=${LEVEL:-0}
replay=${REPLAY:-tests/replays/level01.json}
content=${CONTENT:-content}
peer=${PEER-/usr/games/supertux2}
peerLevel=${PEER_LEVEL:-/usr/share/games/supertux2/levels/world1/welcome_antarctica.stl}
probe=$build/tools/libbrenvolt_frameprobe.so floor=$build/tools/brenvolt_sdlfloor
for f in "$build/brenvolt" "$probe" "$floor"; do [ -e "$f" ] || { echo "winbench: $f is not built" >&2; exit 1; }; done
probe=$(realpath "$probe")
[ -x "$peer" ] || peer=""
work=$(mktemp -d /tmp/winbench.XXXX)
trap 'rm -rf "$work"' EXIT

# start_xvfb: a private X server on a free display; sets the caller's xpid and disp.
start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xpid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  exec 3>&-
  disp=":$(head -1 "$work/display")"
  : >"$work/display"
}

# measure LABEL KEYS -- COMMAND...: one run; appends "LABEL cpu rss_peak_MB allocs_per_frame first_ms".
measure() {
  local label=$1 keys=$2
  shift 3
  local xpid disp
  start_xvfb
  DISPLAY=$disp SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy \
    FRAMEPROBE_OUT="$work/probe" LD_PRELOAD="$probe" "$@" >"$work/program.log" 2>&1 &
  local pid=$!
  ticks() { awk '{print $14+$15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
  if [ "$keys" = peer ]; then
    # SuperTux's level intro waits for a key.
    sleep 2; for _ in 1 2 3; do DISPLAY=$disp xdotool key space; sleep 0.5; done
    sleep $((warm > 4 ? warm - 4 : 0)).5; DISPLAY=$disp xdotool keydown Right
  else
    sleep "$warm"
  fi
  local p0 t0 p1 t1
  p0=$(ticks $pid); t0=$(date +%s.%N)
  kill -USR1 $pid 2>/dev/null || true
  if [ "$keys" = peer ]; then
    local end; end=$(awk -v t="$t0" -v m="$meas" 'BEGIN{printf "%.3f", t+m}')
    while awk -v e="$end" -v n="$(date +%s.%N)" 'BEGIN{exit !(n<e)}'; do DISPLAY=$disp xdotool key space; sleep 0.7; done
  else
    sleep "$meas"
  fi
  p1=$(ticks $pid); t1=$(date +%s.%N)
  kill -USR1 $pid 2>/dev/null || true
  sleep 0.2
  local hwm; hwm=$(awk '/VmHWM/{print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill $pid 2>/dev/null || true; sleep 0.3; kill -9 $pid 2>/dev/null || true
  kill $xpid 2>/dev/null || true
  wait $pid $xpid 2>/dev/null || true
  local apf first
  apf=$(sed -n 's/.*allocs_per_frame=\([0-9.]*\).*/\1/p' "$work/probe" 2>/dev/null)
  first=$(sed -n 's/.*first_frame_ms=\([-0-9.]*\).*/\1/p' "$work/probe" 2>/dev/null)
  awk -v l="$label" -v p0="$p0" -v p1="$p1" -v t0="$t0" -v t1="$t1" -v h="${hwm:-0}" -v a="${apf:--}" -v f="${first:--}" \
    'BEGIN{printf "%s %.2f %.1f %s %s\n", l, (p1-p0)/(t1-t0), h/1024, a, f}' | tee -a "$work/rows"
  # Where the allocations were: inside the present, in the rest of the frame, on other threads,
  # and the frame's per second of the span.
  sed -n "s/.*\(present_per_frame=.*\)/$label \1/p" "$work/probe" 2>/dev/null >>"$work/where"
}

# first LABEL -- COMMAND...: the time from start to the scene's first frame of a short run. The
# game shows its window with a plain frame before the scene has loaded; it names the present of
# the scene's first frame itself (BRENVOLT_TRACE_STARTUP), and a build that does not falls back to
# the first present.
first() {
  local label=$1
  shift 2
  local xpid disp
  start_xvfb
  DISPLAY=$disp SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy BRENVOLT_TRACE_STARTUP=1 \
    FRAMEPROBE_OUT="$work/probe" LD_PRELOAD="$probe" "$@" >"$work/program.log" 2>&1 || true
  kill $xpid 2>/dev/null || true
  wait $xpid 2>/dev/null || true
  local drawn
  drawn=$(sed -n 's/^startup: first frame presented \([0-9.]*\) ms$/\1/p' "$work/program.log" | head -1)
  echo "$label-start - - - ${drawn:-$(sed -n 's/.*first_frame_ms=\([-0-9.]*\).*/\1/p' "$work/probe")}" | tee -a "$work/rows"
}

echo "label cpu% peak_rss_MB allocs/frame first_frame_ms"
# fresh_save: an empty save folder. Replays start from one: a save left by the run before (the
# level won, coins banked) changes what the next run shows and does.
fresh_save() { rm -rf "$work/save" && mkdir -p "$work/save"; }

for r in $(seq "$rounds"); do
  fresh_save
  measure game replay -- "$build/brenvolt" --content "$content" --scene Game --level "$level" --input "$replay" --save-dir "$work/save"
  [ -n "${BASE:-}" ] && fresh_save && measure before replay -- "$BASE/brenvolt" --content "$content" --scene Game \
    --level "$level" --input "$replay" --save-dir "$work/save"
  [ -n "$peer" ] && measure peer peer -- "$peer" --renderer sdl -w -g 1280x720 --disable-sound --disable-music "$peerLevel"
  measure floor none -- "$floor" $((warm + meas + 2))
  # Home from a cold sprite cache (an empty one), then warm (the same cache again); BASE the same
  # with a cache of its own.
  rm -rf "$work/cache" "$work/base-cache" && mkdir -p "$work/cache" "$work/base-cache"
  fresh_save
  XDG_CACHE_HOME=$work/cache first home-cold -- "$build/brenvolt" --content "$content" --scene Home --seconds 0.5 --save-dir "$work/save"
  [ -n "${BASE:-}" ] && fresh_save && XDG_CACHE_HOME=$work/base-cache first before-home-cold -- "$BASE/brenvolt" --content "$content" --scene Home --seconds 0.5 --save-dir "$work/save"
  fresh_save
  XDG_CACHE_HOME=$work/cache first home-warm -- "$build/brenvolt" --content "$content" --scene Home --seconds 0.5 --save-dir "$work/save"
  if [ -n "${BASE:-}" ]; then
    fresh_save
    XDG_CACHE_HOME=$work/base-cache first before-home-warm -- "$BASE/brenvolt" --content "$content" --scene Home --seconds 0.5 --save-dir "$work/save"
  fi
done

echo "--- allocations per frame by where they were made, each run"
cat "$work/where" 2>/dev/null || true
echo "--- medians of $rounds rounds"
awk '
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n == 0 ? "-" : (n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2)
  }
  { for (c = 2; c <= 5; ++c) if ($c != "-" && $c != "") v[$1, c] = v[$1, c] " " $c; seen[$1] = 1; k[$1] += 1; cpu[$1, k[$1]] = $2 }
  END {
    for (l in seen) printf "%s cpu%%=%s peak_rss_MB=%s allocs/frame=%s first_frame_ms=%s\n", l, median(v[l, 2]), median(v[l, 3]), median(v[l, 4]), median(v[l, 5])
    # Ratios per round (the machine drifts between rounds), then their median.
    for (i = 1; i <= k["game"]; ++i) {
      if (cpu["floor", i] > 0) rf = rf " " cpu["game", i] / cpu["floor", i]
      if (cpu["peer", i] > 0) rp = rp " " cpu["game", i] / cpu["peer", i]
    }
    if (rf != "") printf "game/floor cpu, median of rounds = %.2f\n", median(rf)
    if (rp != "") printf "game/peer cpu, median of rounds = %.2f\n", median(rp)
    for (i = 1; i <= k["before"]; ++i) {
      if (cpu["floor", i] > 0) bf = bf " " cpu["before", i] / cpu["floor", i]
      if (cpu["peer", i] > 0) bp = bp " " cpu["before", i] / cpu["peer", i]
    }
    if (bf != "") printf "before/floor cpu, median of rounds = %.2f\n", median(bf)
    if (bp != "") printf "before/peer cpu, median of rounds = %.2f\n", median(bp)
  }' "$work/rows"
