#!/usr/bin/env bash
# Runs every fuzz target of a build in turn, seeded with the shipped files of its kind.
#   tests/fuzz/run.sh BUILD_DIR [SECONDS_EACH] [more libFuzzer flags...]
# Each target keeps what it finds in BUILD_DIR/fuzz/corpus/<target>, so a later run goes on from
# there; a crash leaves its input in BUILD_DIR/fuzz/crashes/ and fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: run.sh BUILD_DIR [SECONDS_EACH] [libFuzzer flags...]}" && pwd)
shift
seconds=${1:-25}
shift || true
work=$build/fuzz

seeds() {
  case $1 in
    ContentParser) find "$root/content/scenes" "$root/content/prefabs" -name '*.json' ;;
    TiledMap) find "$root/content/levels" -name '*.tmj' ;;
    InputScript) find "$root/tests/replays" -name '*.json' ;;
    AnimationClip) find "$root/content/anim" -name '*.clip.json' ;;
    AnimatorController) find "$root/content/anim" -name '*.json' ! -name '*.clip.json' ;;
    StoreOpen) find "$root/tests/fuzz/seeds/store" -type f ;;
  esac
}

for name in ContentParser TiledMap InputScript AnimationClip AnimatorController StoreOpen; do
  seed_dir=$work/seeds/$name
  corpus=$work/corpus/$name
  rm -rf "$seed_dir"
  mkdir -p "$seed_dir" "$corpus" "$work/crashes"
  n=0
  while read -r file; do
    n=$((n + 1))
    cp "$file" "$seed_dir/$n-$(basename "$file")"
  done < <(seeds "$name")
  dict=(-dict="$root/tests/fuzz/json.dict")
  [ "$name" = StoreOpen ] && dict=()
  echo "fuzz: $name, ${seconds}s from $n seed files"
  "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${dict[@]}" \
    -artifact_prefix="$work/crashes/$name-" -print_final_stats=1 "$@" "$corpus" "$seed_dir"
done
