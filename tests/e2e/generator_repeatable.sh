#!/usr/bin/env bash
# The generator writes the same bytes on every run, fast and small: a fresh
# run is byte for byte the data/ the build's own run of it wrote.
set -u
generator="$3"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
start=$(date +%s)
"$generator" "$tmp/a" || { echo "FAIL: generator failed"; exit 1; }
elapsed=$(( $(date +%s) - start ))
diff -r "$tmp/a" data --exclude=script.txt --exclude=cg --exclude=.generated >/dev/null ||
  { echo "FAIL: data/ differs from a fresh run"; diff -rq "$tmp/a" data | head; exit 1; }
size=$(du -sm "$tmp/a" | cut -f1)
[ "$size" -lt 40 ] || { echo "FAIL: ${size} MB"; exit 1; }
echo "ok: identical, ${size} MB, ${elapsed} s"
