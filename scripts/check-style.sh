#!/usr/bin/env bash
# Checks that every line changed since the style base below, committed or
# not, keeps the style of .clang-format: the lines of the commits a branch
# brings, and in a fresh clone of main, where there is no other branch to
# compare with, those of the commits landed there. Lines older than the base
# keep the form they have: nothing is reformatted in bulk.
#
# Every landing passes this check (./test.sh runs it, and CI runs ./test.sh
# on the main it lands on), so the lines changed since the base are in style
# but for the ones the newest commits bring, and a fixed base checks exactly
# what a base moved at each landing would, with nothing to update and nothing
# to merge. It only needs the history back to the base; a clone without it
# is told so and the tests go on.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly base=531a8d402f53e65485e9590c147dac5ba0dedafe

if ! git rev-parse -q --verify HEAD >/dev/null; then
  echo "check-style.sh: not a git checkout; nothing to compare with" >&2
  exit 0
fi
has_base() { git rev-parse -q --verify "$base^{commit}" >/dev/null; }
# A shallow clone lacks the history: fetch it where there is a remote.
if ! has_base && [[ $(git rev-parse --is-shallow-repository) == true ]]; then
  git fetch -q --unshallow >/dev/null 2>&1 || true
fi
if ! has_base; then
  # Without the commits there are no changed lines to tell: the tests still run.
  echo "check-style.sh: WARNING: the style base $base is not in this clone, so the style is not checked" >&2
  exit 0
fi
status=0
style=$(git clang-format --diff "$base" 2>&1) || status=$?
if [[ $status -ne 0 ]]; then
  printf '%s\n' "$style" >&2
  echo "check-style.sh: git clang-format failed" >&2
  exit 1
fi
# git clang-format 14 answers 0 with or without changes: a diff is the finding.
if [[ $style == diff* ]]; then
  printf '%s\n' "$style"
  echo "check-style.sh: the lines above leave the style of .clang-format; 'git clang-format $base' formats them" >&2
  exit 1
fi
