#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them as ./test.sh does (CI runs it after ./test.sh). Every process the
# tests start, the real programs and their child copies included, writes a
# finding into one folder, and the pass fails unless the folder is empty at
# the end. The folder, not the tests' results, decides: a child's finding
# does not always fail its test (a parent starts a failed part again, the
# crash trials kill children on purpose) and a child's own output goes
# nowhere that CTest shows.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

build=build/sanitizers
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# -O1 -g1 compiles in half the time of -O2 -g; the reports still name each
# frame's file and line. The timing programs are not built.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  -DMIR_WERROR=ON -DMIR_SANITIZE=ON -DMIR_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build"

reports=$(realpath "$build")/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
# log_exe_name names each report after the program that wrote it, beside its
# process id. Leaks are looked for in every process that ends by itself, but
# a program's copy that has shown its screens (platform/process/screens_module.cpp).
export ASAN_OPTIONS="log_path=$reports/asan:log_exe_name=1:detect_leaks=1"
export UBSAN_OPTIONS="log_path=$reports/ubsan:log_exe_name=1:print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/leak-suppressions.txt:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

status=0
ctest --test-dir "$build" --output-on-failure --timeout 900 -j "$(nproc)" || status=$?
if [ -n "$(ls -A "$reports")" ]; then
  for report in "$reports"/*; do
    echo "==== $report" >&2
    cat "$report" >&2
  done
  echo "The sanitizers reported findings (above)." >&2
  status=1
fi
exit "$status"
