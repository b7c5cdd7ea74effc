#!/usr/bin/env bash
# Sets everything up, checks that the C++ sources follow the house style, runs
# every test (those that need a window under Xvfb), then builds the unit tests
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs them again.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step says when it starts, in seconds since the command started.
stage() { echo "== $1 (at ${SECONDS} s)"; }
GL_CHECKS=ON tools/setup.sh

stage "format"
tools/check-format.sh

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
stage "tests"
xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build --output-on-failure -j 2 --timeout 900

stage "unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# GL errors are checked after every scene here too: the whole presentation
# below must play without one.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDEMO_SANITIZE=ON -DDEMO_GL_CHECKS=ON >/dev/null
cmake --build build-asan -j "$(nproc)" --target unit_tests demo keep_libraries
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0
timeout 1200 build-asan/tests/unit_tests --gtest_brief=1

stage "the whole presentation under AddressSanitizer and UndefinedBehaviorSanitizer"
# Off-screen, at 50 ms a frame, start to end: status 0 and not a word on
# stderr (a GL error, a sanitizer's report, a missing file would all say
# something). Libraries stay loaded to the end so that the leak check sees
# what drivers hold (tests/helpers).
status=0
LD_PRELOAD="$(g++ -print-file-name=libasan.so) $PWD/build-asan/tests/libkeep_libraries.so" \
  timeout 1200 build-asan/demo --headless --fixed-step 50 2>build-asan/presentation.err || status=$?
if [ "$status" -ne 0 ] || [ -s build-asan/presentation.err ]; then
  cat build-asan/presentation.err
  echo "the presentation did not play cleanly (status $status)" >&2
  exit 1
fi
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
stage "fuzz targets: their seeds and past findings, then 30 s of fuzzing each"
tools/fuzz.sh all 30
stage "all tests passed"
