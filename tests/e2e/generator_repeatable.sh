#!/usr/bin/env bash
# The generator writes the same bytes on every run, fast and small.
set -u
generator="$3"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
start=$(date +%s)
"$generator" "$tmp/a" || { echo "FAIL: generator failed"; exit 1; }
elapsed=$(( $(date +%s) - start ))
"$generator" "$tmp/b" || { echo "FAIL: generator failed the second time"; exit 1; }
diff -r "$tmp/a" "$tmp/b" >/dev/null || { echo "FAIL: two runs differ"; diff -rq "$tmp/a" "$tmp/b"; exit 1; }
diff -r "$tmp/a" data --exclude=script.txt --exclude=cg --exclude=.generated >/dev/null ||
  { echo "FAIL: data/ differs from a fresh run"; diff -rq "$tmp/a" data | head; exit 1; }
size=$(du -sm "$tmp/a" | cut -f1)
[ "$size" -lt 40 ] || { echo "FAIL: ${size} MB"; exit 1; }
echo "ok: identical, ${size} MB, ${elapsed} s"
