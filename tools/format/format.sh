#!/usr/bin/env bash
# Formats every tracked C++ file with the committed .clang-format, or with --check lists the
# files that differ from it and fails. CI runs the check.
# Usage: tools/format/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! command -v clang-format >/dev/null; then
  echo "format: clang-format is missing (apt-get install clang-format)" >&2
  exit 1
fi
# The wall check's fixture keeps its faults on the lines its test names.
mapfile -t files < <(git ls-files '*.h' '*.cpp' ':!:tools/wall/fixture/**')
if [ "${1:-}" = "--check" ]; then
  bad=()
  for f in "${files[@]}"; do
    clang-format --style=file "$f" | cmp -s - "$f" || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    printf 'format: %s differs from .clang-format\n' "${bad[@]}" >&2
    echo "format: run tools/format/format.sh to fix ${#bad[@]} file(s)" >&2
    exit 1
  fi
  echo "format: ${#files[@]} files match .clang-format"
else
  clang-format --style=file -i "${files[@]}"
fi
