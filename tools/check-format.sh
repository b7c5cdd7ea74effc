#!/usr/bin/env bash
# Checks that C++ sources follow the house style in .clang-format.
#
#   tools/check-format.sh            every *.cpp and *.h under src/, tests/
#                                    and tools/ that git tracks
#   tools/check-format.sh FILE...    just those files, wherever they are
#
# The style is always the repository's .clang-format, also for files outside
# the tree. Nothing is changed: the files that are not formatted are listed
# with the command that fixes them. Exits 0 when every file is formatted,
# 1 when some are not, 2 when the check cannot run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
style="file:$root/.clang-format"

if command -v clang-format >/dev/null 2>&1; then
  format=clang-format
elif command -v clang-format-14 >/dev/null 2>&1; then
  format=clang-format-14
else
  echo "check-format: clang-format not found; install the clang-format package" \
    "(tools/setup.sh does)" >&2
  exit 2
fi
"$format" --style="$style" --dump-config >/dev/null ||
  { echo "check-format: $format cannot read $root/.clang-format" >&2; exit 2; }

if [ $# -gt 0 ]; then
  files=("$@")
else
  cd "$root"
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                                       'tools/*.cpp' 'tools/*.h')
  [ ${#files[@]} -gt 0 ] || { echo "check-format: git lists no sources under $root" >&2; exit 2; }
fi

for file in "${files[@]}"; do
  [ -f "$file" ] || { echo "check-format: no such file: $file" >&2; exit 2; }
done
# One run over all files (a run per file costs a process start each). Every
# violation is reported as "FILE:LINE:COLUMN: error: ..."; the files so named
# are the unformatted ones, kept in the order they were given.
status=0
report=$("$format" --dry-run --Werror --style="$style" -- "${files[@]}" 2>&1) || status=$?
mapfile -t unformatted < <(
  printf '%s\n' "$report" | listed="$(printf '%s\n' "${files[@]}")" awk '
    BEGIN { n = split(ENVIRON["listed"], order, "\n") }
    sub(/:[0-9]+:[0-9]+: (error|warning): .*$/, "") { named[$0] = 1 }
    END { for (i = 1; i <= n; i++) if (order[i] in named) { print order[i]; delete named[order[i]] } }')
if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
  echo "check-format: $format failed:" >&2
  printf '%s\n' "$report" >&2
  exit 2
fi

if [ ${#unformatted[@]} -eq 0 ]; then
  echo "check-format: all ${#files[@]} checked files follow the house style"
  exit 0
fi
echo "check-format: not in the house style (.clang-format), ${#unformatted[@]} of ${#files[@]}" \
  "checked files:"
printf '  %s\n' "${unformatted[@]}"
echo "Fix them with:"
printf '  %s -i' "$format"
printf ' %q' "${unformatted[@]}"
printf '\n'
exit 1
