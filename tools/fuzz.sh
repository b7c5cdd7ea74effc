#!/usr/bin/env bash
# Builds a libFuzzer target (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs it: first over its seeds (tests/fuzz/corpus/TARGET/)
# and the inputs that once failed (tests/fuzz/regressions/TARGET/), then
# fuzzing for the given number of seconds (default 60) with a scratch corpus
# in build-fuzz/corpus-TARGET/, which grows from run to run.
#   tools/fuzz.sh model3ds            # a minute
#   tools/fuzz.sh model3ds 14400      # four hours
#   tools/fuzz.sh all 30              # every target, 30 s each, a core to each
#   tools/fuzz.sh all 0               # every target's seeds and past findings only
#   tools/fuzz.sh build               # build every target (side by side), run nothing
# Targets: script (loading and playing a script), check (the same with the
# checker's line warnings), edit (the edits the authoring mode writes into a
# script), model3ds (the 3DS reader), png (the PNG reader),
# video (the clip reader, fed from memory). A finding stops that target with
# status 1 and leaves the input as build-fuzz/TARGET-crash-* (replay it:
# build-fuzz/TARGET build-fuzz/TARGET-crash-..., with FUZZ_LINT=1 in the
# environment and build-fuzz/script for check); "all" goes on with the next
# target and ends with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-model3ds}"
seconds="${2:-60}"
targets=(script check edit model3ds png video)

# Sets sources, the headers whose change calls for a rebuild, and the extra
# compile and link flags of target $1; the binary it runs (program), the
# environment it runs in (run_env) and whose seeds and past findings it
# replays (inputs), which are its own unless said here.
configure() {
  flags=()
  libs=()
  fuzz_options=()
  program="$1"
  run_env=()
  inputs="$1"
  case "$1" in
    script|check)
      # The script loads through the checking host (assets looked at in a
      # table in memory, never decoded), then plays a few frames whose times
      # come from the input. "check" is the same binary with the checker's
      # line warnings on (they cost as much as the reading itself), over
      # the script's seeds.
      if [ "$1" = check ]; then
        program=script
        run_env=(FUZZ_LINT=1)
        inputs=script
      fi
      sources=(tests/fuzz/ScriptFuzz.cpp src/script/*.cpp src/scripttools/CheckingHost.cpp
               src/platform/PlatformPath.cpp src/platform/PlatformProject.cpp
               src/platform/posix/PlatformPathSyntax.cpp src/platform/AudioErrors.cpp
               src/model/Model3DS.cpp src/model/Model3DSReader.cpp
               src/scripttools/FileProbe.cpp src/scripttools/MemoryFileProbe.cpp
               src/textures/TextureManager.cpp src/platform/PlatformFileKind.cpp
               src/decoding/PlatformPng.cpp
               src/decoding/PlatformVideo.cpp src/decoding/PlatformAudioDecode.cpp
               src/decoding/PlatformFFmpegError.cpp)
      headers=(src/script/*.h src/model/*.h src/scripttools/CheckingHost.h src/scripttools/FileProbe.h
               src/scripttools/MemoryFileProbe.h src/textures/*.h
               src/platform/*.h src/decoding/*.h)
      headers+=(tests/fuzz/ScriptUntraced.txt)
      packages="libpng libavformat libavcodec libswscale libswresample libavutil"
      read -r -a flags <<<"-fsanitize-coverage-ignorelist=tests/fuzz/ScriptUntraced.txt $(pkg-config --cflags $packages)"
      read -r -a libs <<<"$(pkg-config --libs $packages)"
      # A kilobyte holds some thirty lines, room for defines, patterns and
      # the lines that use them to meet; the longer inputs the fuzzer would
      # otherwise grow to (up to 4 KB) run four times slower and reach no
      # further code. Seeds and past findings are replayed whole.
      fuzz_options=(-max_len=1024) ;;
    edit)
      # The edits the authoring mode writes into a script, over the script's
      # seeds: they read the text as the script does, with no host.
      inputs=script
      sources=(tests/fuzz/EditFuzz.cpp src/script/*.cpp src/scripttools/ScriptEdit.cpp
               src/scripttools/TimelineModel.cpp
               src/textures/TextureManager.cpp src/platform/PlatformFileKind.cpp
               src/platform/PlatformProject.cpp src/platform/PlatformPath.cpp
               src/platform/posix/PlatformPathSyntax.cpp)
      headers=(src/script/*.h src/scripttools/ScriptEdit.h src/scripttools/TimelineModel.h
               src/textures/*.h src/platform/*.h)
      fuzz_options=(-max_len=1024) ;;
    model3ds)
      # The model as read links no GL: only its drawing does.
      sources=(tests/fuzz/Model3dsFuzz.cpp src/model/Model3DS.cpp src/model/Model3DSReader.cpp
               src/textures/TextureManager.cpp src/platform/PlatformFileKind.cpp src/platform/PlatformProject.cpp
               src/platform/posix/PlatformPathSyntax.cpp)
      headers=(src/model/*.h src/textures/*.h tests/unit/FakeTextures.h)
      flags=()
      libs=() ;;
    png)
      # DEMO_FUZZING: the reader ignores checksums, as random bytes lack them.
      sources=(tests/fuzz/PngFuzz.cpp src/decoding/PlatformPng.cpp)
      headers=(src/decoding/PlatformPng.h)
      read -r -a flags <<<"-DDEMO_FUZZING $(pkg-config --cflags libpng)"
      read -r -a libs <<<"$(pkg-config --libs libpng)" ;;
    video)
      # DEMO_FUZZING: shorter deadlines, so that one input stays within a second.
      sources=(tests/fuzz/VideoFuzz.cpp src/decoding/PlatformVideo.cpp src/decoding/PlatformFFmpegError.cpp)
      headers=(src/decoding/PlatformVideo.h src/decoding/PlatformFFmpegError.h)
      local ffmpeg=(libavformat libavcodec libswscale libavutil)
      read -r -a flags <<<"-DDEMO_FUZZING $(pkg-config --cflags "${ffmpeg[@]}")"
      read -r -a libs <<<"$(pkg-config --libs "${ffmpeg[@]}")" ;;
    *) return 1 ;;
  esac
}

if [ "$target" != all ] && [ "$target" != build ] && ! configure "$target"; then
  echo "fuzz: unknown target $target (known: ${targets[*]} all)" >&2
  exit 2
fi

clang=""
for candidate in clang++ clang++-14; do
  command -v "$candidate" >/dev/null && { clang="$candidate"; break; }
done
[ -n "$clang" ] || { echo "fuzz: clang++ not found (tools/setup.sh installs it)" >&2; exit 2; }

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# -reload=0: each corpus folder is written by its own run only, so it is not
# read again every second (a cost that grows with the corpus).
options=(-timeout=10 -rss_limit_mb=2048 -report_slow_units=1 -reload=0)

# Replays the inputs in folder $3 (the $2: seeds or regressions) with target
# $1 (configured); a failure is shown whole.
replay() {
  local log="build-fuzz/$1-$2.log"
  if env "${run_env[@]}" "build-fuzz/$program" -runs=0 "${options[@]}" \
    -artifact_prefix="build-fuzz/$1-" "$3" >"$log" 2>&1
  then
    tail -n 1 "$log"
  else
    tail -n 60 "$log"
    return 1
  fi
}

# Builds target $1 when one of its sources is newer than its binary; 2 when
# it cannot be built. The binary appears whole or not at all.
build() {
  local name="$1"
  configure "$name" || return 2
  local binary="build-fuzz/$program"
  mkdir -p build-fuzz || return 2
  local newest
  newest=$(ls -t "${sources[@]}" "${headers[@]}" | head -n 1) || return 2
  if [ -x "$binary" ] && [ ! "$newest" -nt "$binary" ]; then
    return 0
  fi
  echo "fuzz: building $binary"
  # The reader's own layers, seen as the build sees them.
  "$clang" -std=c++17 -Wall -Wextra -Werror -g -O1 -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -Isrc -Itests "${flags[@]}" "${sources[@]}" \
    "${libs[@]}" -o "$binary.part" && mv "$binary.part" "$binary" ||
    { rm -f "$binary.part"; return 2; }
}

# Builds every target's binary side by side (each is one compiler run); 2
# when one cannot be built.
build_all() {
  local name pids=() status=0
  for name in "${targets[@]}"; do
    [ "$name" != check ] || continue # the script's binary
    build "$name" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || status=2
  done
  return "$status"
}

# Builds target $1 if its sources changed, replays, fuzzes; 1 on a finding,
# 2 when it cannot be built. (Called in a condition, so errors are checked
# here one by one: set -e does not hold there.)
fuzz() {
  local name="$1" log="build-fuzz/$1.log"
  build "$name" || return 2
  local binary="build-fuzz/$program" seeds="tests/fuzz/corpus/$inputs"
  local regressions="tests/fuzz/regressions/$inputs"
  mkdir -p "build-fuzz/corpus-$name" || return 2
  echo "fuzz: replaying the seeds of $name"
  replay "$name" seeds "$seeds" || return 1
  if [ -d "$regressions" ]; then
    echo "fuzz: replaying the regressions of $name"
    replay "$name" regressions "$regressions" || return 1
  fi
  [ "$seconds" -gt 0 ] || return 0
  echo "fuzz: fuzzing $name for $seconds s"
  local status=0
  env "${run_env[@]}" "$binary" -max_total_time="$seconds" "${options[@]}" "${fuzz_options[@]}" \
    -print_final_stats=1 \
    -artifact_prefix="build-fuzz/$name-" "build-fuzz/corpus-$name" "$seeds" >"$log" 2>&1 ||
    status=$?
  # The progress lines stay in build-fuzz/TARGET.log; a finding is shown whole.
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    return 1
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added|slowest_unit_time_sec)' "$log"
}

if [ "$target" = build ]; then
  build_all
  exit $?
fi
if [ "$target" != all ]; then
  status=0
  fuzz "$target" || status=$?
  exit "$status"
fi
build_all || exit 2
# Targets run side by side, as many at once as there are cores; each one's
# report is shown whole, in the order of the list.
failed=()
cores=$(nproc)
pids=()
for name in "${targets[@]}"; do
  # (In a condition, as fuzz expects: set -e does not hold inside it.)
  (fuzz "$name" || exit $?) >"build-fuzz/$name.report" 2>&1 &
  pids+=($!)
  while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do wait -n || true; done
done
for index in "${!targets[@]}"; do
  name="${targets[$index]}"
  wait "${pids[$index]}" || failed+=("$name")
  cat "build-fuzz/$name.report"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in: ${failed[*]}" >&2
  exit 1
fi
