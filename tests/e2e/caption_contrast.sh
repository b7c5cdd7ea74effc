#!/usr/bin/env bash
# tools/caption-contrast.py on a project whose contrast is known: the
# presentation's files, but an eye that is plain white (so the eye layer is a
# flat grey of the grey level scene 3's dbl.0 gives it), no pupil, and a
# caption text_0 of white bars on nothing. White letters over grey G have
# the ratio 1.05 / (L(G) + 0.05): 2.85 over 0.6 (153), 5.74 over 0.4 (102).
# The timeline:
#   16 to 496 ms     caption at full light over grey 0.6       2.85:1
#   512 to 1008 ms   over grey 0.4, drawn 1.0 to 1.04 times    5.74:1
#                    its size (zoom 0.0, tremble 0.04)
#   1024 to 1504 ms  light 0.5: not counted
#   1520 to 2000 ms  a doll at full light: not counted
# Needs Python 3 and ImageMagick; draws off-screen, no display.
set -u
demo="$1"
command -v convert >/dev/null 2>&1 || { echo "convert missing (imagemagick)"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "python3 missing"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

project="$tmp/project"
mkdir -p "$project/data"
for folder in png avi music 3ds cg; do cp -rs "$PWD/data/$folder" "$project/data/"; done
rm "$project/data/png/eye.png" "$project/data/png/pupil.png" "$project/data/png/text_0.png"
convert -size 64x64 xc:white "$project/data/png/eye.png"
convert -size 8x8 xc:none "$project/data/png/pupil.png"
convert -size 256x64 xc:none -fill white \
  -draw 'rectangle 40,12 71,51' -draw 'rectangle 96,12 127,51' -draw 'rectangle 152,12 215,51' \
  "$project/data/png/text_0.png"
{
  grep -E '^(Define _|LoadImage|LoadMusic)' data/script.txt
  cat <<'EOF'
=0 Set scene.0.bool.0 true
=0 Set scene.3.bool.0 true
=0 Set scene.3.lng.0 17
=0 Set scene.3.lng.1 0
=0 Set scene.3.dbl.0 0.6
=0 Set scene.3.dbl.1 1
=512 Set scene.3.dbl.0 0.4
=512 Set scene.3.dbl.4 0.04
=1024 Set scene.3.dbl.1 0.5
=1520 Set scene.3.dbl.1 1
=1520 Set scene.3.lng.1 5
End =2000
EOF
} >"$project/data/script.txt"
"$demo" --check "$project" >"$tmp/check" 2>&1 || fail "the fixture does not load: $(cat "$tmp/check")"

tools/caption-contrast.py --demo "$demo" --every 1 "$project" >"$tmp/out" 2>"$tmp/err" ||
  { cat "$tmp/err"; fail "status $?"; }
# Every frame at its own ratio, within 5% (the enlarged, filtered letters lose a
# little light at their edges).
awk '$2 == "ms" && $NF ~ /:1$/ {
       t = $1; r = $NF; sub(/:1$/, "", r)
       want = (t < 512) ? 2.85 : 5.74
       if (t > 1008 || r < want * 0.95 || r > want * 1.05) bad = bad " " t "ms:" r
       n++
     }
     END { if (bad != "") print "wrong ratios at" bad; print n " frames listed" }' "$tmp/out" >"$tmp/check"
grep -q '^wrong' "$tmp/check" && { cat "$tmp/out"; fail "$(head -n 1 "$tmp/check")"; }
summary='caption frames at 70% light or more: 63, measured 63 (every frame)
at or above 3:1: 32 of 63, 50.8%'
while IFS= read -r line; do
  grep -qxF -- "$line" "$tmp/out" || { cat "$tmp/out"; fail "no line '$line'"; }
done <<<"$summary"
grep -qE '^worst: 2\.[78][0-9]:1 at [0-9]+ ms \(#0\), text_0$' "$tmp/out" ||
  { cat "$tmp/out"; fail "no worst frame over grey 0.6"; }

# Option and input errors: a message and status 2, nothing measured.
cases=(
  "--every 0 $project|--every takes a whole number above 0"
  "$tmp/nowhere|no script at $tmp/nowhere/data/script.txt"
  "--demo $tmp/none $project|no program at $tmp/none"
)
for entry in "${cases[@]}"; do
  args="${entry%%|*}" message="${entry#*|}"
  # shellcheck disable=SC2086 # the arguments are words without spaces
  tools/caption-contrast.py --demo "$demo" $args >"$tmp/out" 2>"$tmp/err"
  status=$?
  [ "$status" = 2 ] || fail "$args: status $status, not 2"
  grep -qF -- "$message" "$tmp/err" || { cat "$tmp/err"; fail "$args: no '$message'"; }
done
echo "ok: $(tail -n 1 "$tmp/check")"
