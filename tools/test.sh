#!/usr/bin/env bash
# Sets everything up, checks that the C++ sources follow the house style, runs
# every test (those that need a window under Xvfb), then builds the unit tests
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs them again.
set -euo pipefail
cd "$(dirname "$0")/.."
GL_CHECKS=ON tools/setup.sh

echo "== format"
tools/check-format.sh

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
echo "== tests"
xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build --output-on-failure -j 2 --timeout 900

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DDEMO_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$(nproc)" --target unit_tests demo keep_libraries
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0
timeout 1200 build-asan/tests/unit_tests --gtest_brief=1

echo "== the whole presentation under AddressSanitizer and UndefinedBehaviorSanitizer"
# Off-screen, at 100 ms a frame, start to end; libraries stay loaded to the
# end so that the leak check sees what drivers hold (tests/helpers).
LD_PRELOAD="$(g++ -print-file-name=libasan.so) $PWD/build-asan/tests/libkeep_libraries.so" \
  timeout 1200 build-asan/demo --headless --fixed-step 100
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
echo "== fuzz targets: their seeds and past findings, then 30 s of fuzzing each"
tools/fuzz.sh all 30
echo "== all tests passed"
