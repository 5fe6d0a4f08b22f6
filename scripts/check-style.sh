#!/usr/bin/env bash
# Checks that every C++ source and header of the tree keeps the style of
# .clang-format. The whole tree is in style, so the check needs no history:
# a clone of any depth is checked the same way, and its time grows with the
# tree's size only (a few seconds), not with the number of landings.
# 'clang-format -i <file>' formats a file the check names.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! git rev-parse -q --verify HEAD >/dev/null; then
  echo "check-style.sh: not a git checkout; nothing to check" >&2
  exit 0
fi
# The tracked sources plus new ones not yet added, so that a change is checked
# before it is committed.
files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | while read -r f; do
  [[ -f $f ]] && printf '%s\n' "$f"
done)
status=0
findings=$(printf '%s\n' "$files" | xargs -r -P "$(nproc)" -n 20 clang-format --dry-run 2>&1) || status=$?
if [[ -n $findings ]]; then
  printf '%s\n' "$findings" | grep -E '^[^ ].*: (warning|error):' | cut -d: -f1 | sort -u
  echo "check-style.sh: the files above leave the style of .clang-format; 'clang-format -i <file>' formats them" >&2
  exit 1
fi
if [[ $status -ne 0 ]]; then
  echo "check-style.sh: clang-format failed" >&2
  exit 1
fi
