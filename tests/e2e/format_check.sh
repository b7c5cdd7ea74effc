#!/usr/bin/env bash
# tools/check-format.sh passes a source file written in the house style and
# fails with status 1, naming the file (and only that one), once the file is
# misformatted in any of a few ways; it never changes what it checks. The
# files checked are copies in a temporary folder (with a space in its name),
# so the tree itself is never touched.
set -u
cd "$(dirname "$0")/../.." || exit 1
if ! command -v clang-format >/dev/null 2>&1 && ! command -v clang-format-14 >/dev/null 2>&1; then
  echo "clang-format is not installed"; exit 77
fi
source=src/app/Options.cpp
git ls-files --error-unmatch "$source" >/dev/null 2>&1 || { echo "FAIL: $source is not tracked"; exit 1; }
before=$(sha256sum <"$source")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dir="$tmp/a copy"
mkdir "$dir"
formatted="$dir/Formatted.cpp"
cp "$source" "$formatted"

out=$(tools/check-format.sh "$formatted" 2>&1)
status=$?
[ "$status" -eq 0 ] || { echo "FAIL: the copy of $source did not pass (status $status):"; echo "$out"; exit 1; }

# Ways to misformat a file: each reads the file on stdin and writes it with one
# change. A statement is a line at the first level of indentation ending in ';'.
indent_a_statement() {
  awk '!done && /^    [A-Za-z_].*;$/ { $0 = "  " $0; done = 1 } { print }'
}
join_two_statements() {
  awk '{ line[NR] = $0 }
    END {
      for (i = 1; i <= NR; i++) {
        if (!done && i < NR && line[i] ~ /^    [A-Za-z_].*;$/ && line[i + 1] ~ /^    [A-Za-z_].*;$/) {
          sub(/^ +/, "", line[i + 1]); print line[i] " " line[i + 1]; i++; done = 1
        } else print line[i]
      }
    }'
}
# A function's opening brace belongs on a line of its own in the house style,
# unlike clang-format's built-in LLVM style.
brace_on_the_function_line() {
  awk '{ line[NR] = $0 }
    END {
      for (i = 1; i <= NR; i++) {
        if (!done && i < NR && line[i] ~ /\)$/ && line[i + 1] == "{") {
          print line[i] " {"; i++; done = 1
        } else print line[i]
      }
    }'
}

for misformat in indent_a_statement join_two_statements brace_on_the_function_line; do
  copy="$dir/$misformat.cpp"
  "$misformat" <"$formatted" >"$copy"
  cmp -s "$formatted" "$copy" && { echo "FAIL: $misformat changed nothing in $source"; exit 1; }
  cp "$copy" "$tmp/expected"
  out=$(tools/check-format.sh "$formatted" "$copy" 2>&1)
  status=$?
  [ "$status" -eq 1 ] || { echo "FAIL: $misformat: status $status, not 1:"; echo "$out"; exit 1; }
  grep -qxF -- "  $copy" <<<"$out" || { echo "FAIL: $misformat: the file is not named:"; echo "$out"; exit 1; }
  grep -qxF -- "  $formatted" <<<"$out" &&
    { echo "FAIL: $misformat: the formatted file is named too:"; echo "$out"; exit 1; }
  grep -qF -- "clang-format" <<<"$out" || { echo "FAIL: $misformat: no fix shown:"; echo "$out"; exit 1; }
  cmp -s "$copy" "$tmp/expected" || { echo "FAIL: $misformat: the check changed the file"; exit 1; }
done

[ "$(sha256sum <"$source")" = "$before" ] || { echo "FAIL: $source changed"; exit 1; }
echo "ok: passes $source, fails it misformatted three ways"
