#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test with CTest,
# with Qt on the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"
# The lines that uncommitted work touches keep the style of .clang-format.
# Only those lines are formatted, so the check takes a fraction of a second;
# it runs where clang-format (with git-clang-format) is installed.
if command -v git-clang-format >/dev/null 2>&1 && git rev-parse --verify -q HEAD >/dev/null 2>&1; then
  style=$(git clang-format --diff HEAD 2>&1) || true
  if [[ $style == diff* ]]; then
    printf '%s\n' "$style"
    echo "test.sh: the lines above leave the style of .clang-format; 'git clang-format' formats them" >&2
    exit 1
  fi
fi
./scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIR_WERROR=ON >/dev/null
cmake --build build/test
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/test --output-on-failure --timeout 300 -j "$(nproc)"
