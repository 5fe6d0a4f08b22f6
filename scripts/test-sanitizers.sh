#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them as ./test.sh does (CI runs it after ./test.sh). Every process the
# tests start, the real programs and their child copies included, reports a
# finding, and the pass fails on any, whatever became of the test: a child's
# finding does not always fail its test (a parent starts a failed part
# again, the crash trials kill children on purpose).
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
# AddressSanitizer writes its findings, leaks included, into the folder
# $reports, one file a process named after its program and id. Leaks are
# looked for in every process that ends by itself, but a program's copy that
# has shown its screens (platform/process/screens_module.cpp).
export ASAN_OPTIONS="log_path=$reports/asan:log_exe_name=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/leak-suppressions.txt:print_suppressions=0"
# UndefinedBehaviorSanitizer, built beside AddressSanitizer by GCC 12, writes
# to the standard error whatever log_path says, as any sanitizer does that
# cannot open its file. The processes of a test share its standard error, and
# CTest keeps what every test wrote, the passed ones' too.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

status=0
ctest --test-dir "$build" --output-on-failure --timeout 900 -j "$(nproc)" || status=$?
# A report is a finding when the sanitizer says so. LeakSanitizer may only
# note that it could not stop a process's threads ("Unable to get registers
# from thread"): the crash trials kill programs at any moment, their exit's
# leak check included, and a process killed there has checked nothing.
for report in "$reports"/*; do
  [ -e "$report" ] || continue
  if grep -qE 'ERROR: |runtime error|SUMMARY: ' "$report"; then
    echo "==== $report" >&2
    status=1
  else
    echo "==== $report (not a finding: the process ended while it was checked)" >&2
  fi
  cat "$report" >&2
done
# Each finding on a standard error, under the test whose processes wrote it.
if ! awk '/^[0-9]+\/[0-9]+ Testing: / { test = $3 }
          /: runtime error: |ERROR: (AddressSanitizer|LeakSanitizer)/ { print "==== " test ": " $0; found = 1 }
          END { exit found }' "$build/Testing/Temporary/LastTest.log" >&2; then
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "The sanitizer pass failed (findings or failed tests above)." >&2
fi
exit "$status"
