#!/usr/bin/env bash
# Writes what the game visibly does into OUTDIR: the trace of every level replay, the report and
# last frame of every Arena input file and of each level run. Run it before and after a change
# that must not alter behaviour, then `diff -r before after`.
# Usage: tools/trace/snapshot.sh OUTDIR [build-dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:?usage: tools/trace/snapshot.sh OUTDIR [build-dir]}
build=${2:-build}
mkdir -p "$out"
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT

for replay in tests/replays/level*.json; do
  name=$(basename "$replay" .json)
  index=$((10#${name#level} - 1))
  "$build/tools/brenvolt_trace" --level "$index" --input "$replay" --seconds 90 >"$out/$name.trace"
  rm -rf "$save"/*
  "$build/brenvolt" --headless --scene Game --level "$index" --input "$replay" --seconds 90 \
    --save-dir "$save" --report "$out/$name.report.json" --screenshot "$out/$name.png" | sed "/^screenshot written/d" >"$out/$name.log"
done
for replay in tests/replays/arena/*.json; do
  name=arena_$(basename "$replay" .json)
  rm -rf "$save"/*
  "$build/brenvolt" --headless --scene Arena --input "$replay" --seconds 8 --save-dir "$save" \
    --report "$out/$name.report.json" --screenshot "$out/$name.png" | sed "/^screenshot written/d" >"$out/$name.log"
done
echo "snapshot: $(ls "$out" | wc -l) files in $out"
