#!/usr/bin/env bash
# Sets everything up, checks that the C++ sources follow the house style, runs
# every test (those that need a window under Xvfb), then, side by side, the
# unit tests and the whole presentation again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, and every fuzz target over its seeds, its past
# findings and a few seconds of new inputs. Beside the tests, the tests that
# drive our own threads (a clip's decode-ahead, the video writer's
# converting and encoding, the dialog helper) run built with
# ThreadSanitizer: a data race or a lock-order inversion there fails the
# command.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step says when it starts, in seconds since the command started.
stage() { echo "== $1 (at ${SECONDS} s)"; }
GL_CHECKS=ON tools/setup.sh

stage "format"
tools/check-format.sh

# The sanitizer build and the fuzz targets are built while the tests run,
# each with as large a share of the cores as the tests: they fill the tests'
# waits (windows starting, focus, a process ending) and the tests fill the
# builds' serial ends (one file or one link left). Run at the lowest
# priority instead, they got only the tests' idle time, and the sanitizer
# build then ran a minute on its own after the tests: 363 s against 330 s
# for the whole command. GL errors are checked after every scene there too:
# the whole presentation below must play without one. Line tables are
# enough for the sanitizers' reports. The libraries compile several files
# to a unit there, a third less work (the build above, a file to a unit, is
# the one that finds a missing include). Ninja builds it: it starts a
# target's compiles without waiting for the libraries it links, so the
# chain of layers keeps both cores busy, where make leaves one idle for a
# fifth of the build. A folder make configured is made afresh.
if [ -f build-asan/CMakeCache.txt ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' build-asan/CMakeCache.txt; then
  rm -rf build-asan
fi
cmake -G Ninja -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DDEMO_SANITIZE=ON \
  -DDEMO_GL_CHECKS=ON -DCMAKE_UNITY_BUILD=ON >/dev/null
# The program first, then the unit tests: the presentation below starts as
# soon as the program is built (build-asan/demo.ready), while the unit
# tests' build goes on beside it. Each background job is a session of its
# own, killed whole when the command ends.
rm -f build-asan/demo.ready
setsid -w bash -c 'cmake --build build-asan -j "$(nproc)" --target demo keep_libraries &&
  touch build-asan/demo.ready && cmake --build build-asan -j "$(nproc)" --target unit_tests' \
  >build-asan/build.log 2>&1 &
asan_build=$!
mkdir -p build-fuzz
setsid -w tools/fuzz.sh build >build-fuzz/build.log 2>&1 &
fuzz_build=$!

# The threads under ThreadSanitizer, built and run beside the tests: only
# the thread tests and the rooms they link, run on a display of their own
# (the dialog helper's tests need one). Alone that is 13 s to configure and
# build (19 s of a core's time) and 5 s to run; beside the tests it is done
# within their first minute. FFmpeg runs uninstrumented, so the run
# is short; what it reads and writes of the pictures our threads hand each
# other is told to the sanitizer (platform/PlatformRaceCheck.h).
# Left out: the tests that start no thread (writers refused when opened)
# and the dialog helper's 200 forks, 22 s under ThreadSanitizer, which
# test a lock held across fork(), not a race. The first report ends the
# run with a failure.
cmake -G Ninja -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DDEMO_TSAN=ON \
  -DCMAKE_UNITY_BUILD=ON >/dev/null
setsid -w bash -c 'cmake --build build-tsan -j "$(nproc)" --target thread_tests &&
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
    timeout 600 build-tsan/tests/thread_tests --gtest_brief=1 \
    --gtest_filter="FrameAhead.*:*VideoWriter*:DialogFocus.*:-VideoWriter.Refused*:VideoWriter.Unwritable*:DialogFocus.ForkedChild*"' \
  >build-tsan/run.log 2>&1 &
tsan_run=$!
jobs_running=("$asan_build" "$fuzz_build" "$tsan_run")
end_jobs() { for job in "${jobs_running[@]}"; do kill -- "-$job" 2>/dev/null || kill "$job" 2>/dev/null || true; done; }
trap end_jobs EXIT

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
stage "tests"
xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build --output-on-failure -j 2 --timeout 900

stage "unit tests and the whole presentation under AddressSanitizer and UndefinedBehaviorSanitizer, side by side"
until [ -e build-asan/demo.ready ]; do
  if ! kill -0 "$asan_build" 2>/dev/null; then
    wait "$asan_build" || true
    cat build-asan/build.log
    echo "the sanitizer build failed" >&2
    exit 1
  fi
  sleep 1
done
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0
# The presentation: off-screen, at 50 ms a frame, start to end: status 0
# and not a word on stderr (a GL error, a sanitizer's report, a missing file
# would all say something). Libraries stay loaded to the end so that the
# leak check sees what drivers hold (tests/helpers). Drawn at 320x240,
# through the code that fits the picture to a size (the tests above play it
# at 800x600): the sanitizers watch our code, which does the same work a
# frame at any size, while the driver's pixel work, unwatched, is most of a
# frame's time (640x480 took two and a half times as long).
(
  LD_PRELOAD="$(g++ -print-file-name=libasan.so) $PWD/build-asan/tests/libkeep_libraries.so" \
    exec timeout 1200 build-asan/demo --headless --stats --size 320x240 --fixed-step 50 2>build-asan/presentation.err
) &
presentation=$!
jobs_running+=("$presentation")
wait "$asan_build" || { cat build-asan/build.log; echo "the sanitizer build failed" >&2; exit 1; }
timeout 1200 build-asan/tests/unit_tests --gtest_brief=1
status=0
wait "$presentation" || status=$?
# Its one line of frame times aside, it must say nothing.
if [ "$status" -ne 0 ] || grep -qv '^stats: ' build-asan/presentation.err; then
  cat build-asan/presentation.err
  echo "the presentation did not play cleanly under the sanitizers (status $status)" >&2
  exit 1
fi
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

stage "the thread tests under ThreadSanitizer"
wait "$tsan_run" || { cat build-tsan/run.log; echo "the thread tests failed under ThreadSanitizer" >&2; exit 1; }

# The fuzz targets run alone: their five seconds each are five seconds
# whatever else runs, and beside the sanitizer runs they tried a third as
# many inputs.
stage "fuzz targets: their seeds and past findings, then 5 s of fuzzing each, two at a time"
wait "$fuzz_build" || { cat build-fuzz/build.log; echo "a fuzz target did not build" >&2; exit 1; }
tools/fuzz.sh all 5
stage "all tests passed"
