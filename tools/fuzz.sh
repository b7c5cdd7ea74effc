#!/usr/bin/env bash
# Builds a libFuzzer target (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs it: first over its seed corpus, then fuzzing for
# the given number of seconds (default 60) with a scratch corpus in
# build-fuzz/corpus-TARGET/, which grows from run to run.
#   tools/fuzz.sh model3ds            # a minute
#   tools/fuzz.sh model3ds 14400      # four hours
# A finding stops the run with status 1 and leaves the input as
# build-fuzz/crash-* (replay it: build-fuzz/TARGET build-fuzz/crash-...).
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-model3ds}"
seconds="${2:-60}"

case "$target" in
  model3ds)
    sources=(tests/fuzz/Model3dsFuzz.cpp src/model/Model3DS.cpp src/model/Model3DSReader.cpp
             src/textures/TextureManager.cpp) ;;
  *) echo "fuzz: unknown target $target (known: model3ds)" >&2; exit 2 ;;
esac
seeds="tests/fuzz/corpus/$target"

clang=""
for candidate in clang++ clang++-14; do
  command -v "$candidate" >/dev/null && { clang="$candidate"; break; }
done
[ -n "$clang" ] || { echo "fuzz: clang++ not found (tools/setup.sh installs it)" >&2; exit 2; }

mkdir -p build-fuzz "build-fuzz/corpus-$target"
binary="build-fuzz/$target"
newest=$(ls -t "${sources[@]}" src/model/*.h src/textures/*.h tests/unit/FakeTextures.h | head -n 1)
if [ ! -x "$binary" ] || [ "$newest" -nt "$binary" ]; then
  echo "fuzz: building $binary"
  # The reader's own layers, seen as the build sees them.
  "$clang" -std=c++17 -Wall -Wextra -Werror -g -O1 -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -Isrc -Itests "${sources[@]}" -o "$binary"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
echo "fuzz: replaying the seeds of $target"
"$binary" -runs=0 "$seeds" 2>&1 | tail -n 1
echo "fuzz: fuzzing $target for $seconds s"
status=0
"$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix=build-fuzz/ "build-fuzz/corpus-$target" "$seeds" >build-fuzz/last.log 2>&1 ||
  status=$?
# The progress lines stay in build-fuzz/last.log; a finding is shown whole.
if [ "$status" -ne 0 ]; then
  tail -n 60 build-fuzz/last.log
else
  grep -E '^stat::(number_of_executed_units|new_units_added)' build-fuzz/last.log
fi
exit "$status"
