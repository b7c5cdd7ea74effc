#!/usr/bin/env bash
# A project is a folder that holds data/script.txt, played from anywhere:
# its files are read from its folder, the files a run writes land where the
# user stands, and messages name files as the user would type them. Option
# errors fit on a screen, and every example the README gives can be pasted
# into bash.
set -u
demo="$1"
root="$PWD"
export SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A copy of the presentation (links to its material, its own script) in
# $tmp/work/proj; the user stands in $tmp/work/here.
mkdir -p "$tmp/work/proj/data" "$tmp/work/here"
for entry in "$root"/data/*; do ln -s "$entry" "$tmp/work/proj/data/"; done
rm "$tmp/work/proj/data/script.txt" "$tmp/work/proj/data/png"
cp "$root/data/script.txt" "$tmp/work/proj/data/"
mkdir "$tmp/work/proj/data/png"
for picture in "$root"/data/png/*; do ln -s "$picture" "$tmp/work/proj/data/png/"; done
cd "$tmp/work/here"

quiet_run() { env -u DISPLAY "$demo" --headless --fixed-step 5000 --end =5000 "$@"; }

# Played and checked from another folder, as a folder or as its script file.
quiet_run --start =0 --frames-to frames ../proj >/dev/null 2>"$tmp/err" || { cat "$tmp/err"; fail "play ../proj"; }
[ ! -s "$tmp/err" ] || { cat "$tmp/err"; fail "play ../proj said something"; }
[ -f frames/000001.png ] || fail "the frames did not land where the user stands"
for typed in ../proj ../proj/ ../proj/data/script.txt "$tmp/work/proj"; do
  "$demo" --check "$typed" >/dev/null 2>"$tmp/err" || { cat "$tmp/err"; fail "--check $typed"; }
done
"$demo" --timeline-image timeline.png ../proj 2>"$tmp/err" && [ -s timeline.png ] ||
  { cat "$tmp/err"; fail "--timeline-image of ../proj"; }
"$demo" --trace ../proj --frames 3 >"$tmp/trace" 2>"$tmp/err" && [ "$(wc -l <"$tmp/trace")" = 3 ] ||
  { cat "$tmp/err"; fail "--trace ../proj"; }
"$demo" --check=../proj >/dev/null 2>"$tmp/err" || { cat "$tmp/err"; fail "--check=../proj"; }
"$demo" --trace=../proj --frames=3 >"$tmp/trace" 2>"$tmp/err" && [ "$(wc -l <"$tmp/trace")" = 3 ] ||
  { cat "$tmp/err"; fail "--trace=../proj"; }
echo "ok: a project played, checked, traced and drawn from another folder"

# From inside a project, as git from inside a repository: that project, its
# files named from where the user stands; a broken script there fails.
echo "=0 Sett scene.0.RUN" >>"$tmp/work/proj/data/script.txt"
lines=$(wc -l <"$tmp/work/proj/data/script.txt")
while IFS='|' read -r standing typed named; do
  (cd "$tmp/work/proj/$standing" && "$demo" --check $typed >/dev/null 2>"$tmp/err")
  [ $? = 1 ] && grep -qF "$named:$lines: Syntax error" "$tmp/err" &&
    ! grep -qF "Cannot open" "$tmp/err" ||
    { cat "$tmp/err"; fail "--check $typed from $standing"; }
done <<'INSIDE'
data||../data/script.txt
data/png||../../data/script.txt
data|script.txt|script.txt
data/png|../script.txt|../script.txt
INSIDE
sed -i '$d' "$tmp/work/proj/data/script.txt"
(cd "$tmp/work/proj/data/png" && "$demo" --timeline-image "$tmp/inside.png" 2>"$tmp/err") &&
  [ -s "$tmp/inside.png" ] && [ ! -s "$tmp/err" ] || { cat "$tmp/err"; fail "--timeline-image from data/png"; }
# Outside every project: the presentation that comes with it, said in a line.
mkdir -p "$tmp/outside"
(cd "$tmp/outside" && "$demo" --check 2>"$tmp/err") &&
  [ "$(wc -l <"$tmp/err")" = 1 ] && grep -qF "no project here or in a folder above: using the presentation that comes with the program" "$tmp/err" ||
  { cat "$tmp/err"; fail "--check outside every project"; }
echo "ok: a project found from inside it, and the presentation outside every project"

# Mistakes named by the paths the user would type.
rm "$tmp/work/proj/data/png/eye.png"
echo "=0 Sett scene.0.RUN" >>"$tmp/work/proj/data/script.txt"
lines=$(wc -l <"$tmp/work/proj/data/script.txt")
"$demo" --check ../proj >/dev/null 2>"$tmp/err"
[ $? = 1 ] || fail "--check passes a broken project"
grep -qF "../proj/data/script.txt:$lines: " "$tmp/err" || { cat "$tmp/err"; fail "the line is not named"; }
grep -qF "Cannot open picture file ../proj/data/png/eye.png" "$tmp/err" ||
  { cat "$tmp/err"; fail "the picture is not named with the project's path"; }
sed -i '$d' "$tmp/work/proj/data/script.txt"
quiet_run --stats ../proj >/dev/null 2>"$tmp/err"
grep -qF "../proj/data/png/eye.png: cannot open" "$tmp/err" ||
  { cat "$tmp/err"; fail "playing does not name the picture with the project's path"; }
echo "ok: mistakes named with the project's path"

# Not a project; no project at all.
mkdir -p empty
"$demo" --check empty >/dev/null 2>"$tmp/err"
[ $? = 2 ] && [ "$(tail -n 1 "$tmp/err")" = "Try 'demo --help'." ] &&
  grep -qF "empty: not a project (a project is a folder that holds data/script.txt)" \
  "$tmp/err" || { cat "$tmp/err"; fail "a folder without a script"; }
echo "ok: a folder that is not a project"

# Option errors: a line saying what is wrong and where to look, status 2.
while IFS='|' read -r command expected; do
  bash -c "$command" "$demo" >/dev/null 2>"$tmp/err"
  status=$?
  [ "$status" = 2 ] || { cat "$tmp/err"; fail "$command: status $status, not 2"; }
  [ "$(wc -l <"$tmp/err")" = 2 ] && [ "$(tail -n 1 "$tmp/err")" = "Try 'demo --help'." ] ||
    { cat "$tmp/err"; fail "$command: not two lines ending in the hint"; }
  grep -qF -- "$expected" "$tmp/err" || { cat "$tmp/err"; fail "$command: no '$expected'"; }
done <<'ERRORS'
"$0" --start #40|quote a bar, or the shell drops it: --start '#40'
"$0" --end 12|--end needs a time
"$0" --nonsense|unknown option --nonsense
"$0" one two|one project at a time: one and two
"$0" --fps 30|--fps is for --capture
"$0" --capture= ../proj|--capture needs a video file, such as night.mp4
"$0" --headless --edit --frames-to d ../proj|--edit plays in a window until you close it: not with --headless
"$0" --edit|--edit needs a project: there is none here; make one with demo --new DIR
ERRORS
echo "ok: option errors"
"$demo" --version | grep -qE '^demo [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version"
echo "ok: --version"

# Every example in the README's shell blocks and in --help reaches the
# program as the words it means: each parses (with --help added, so that
# nothing plays). Lines continued with '\' are joined.
{
  awk '/^```(sh|bash)$/ { on = 1; next } /^```/ { on = 0 } on' "$root/README.md" |
    sed -e ':a' -e '/\\$/N; s/\\\n//; ta'
  "$demo" --help | sed -n '/^Examples:/,/^$/p' | sed -n 's/^  \(demo .*\)/\1/p' | sed 's/   .*//'
} | sed 's/^xvfb-run -a //' | grep -E '^(demo|build/demo|tools/play.sh) ' >"$tmp/examples"
[ "$(wc -l <"$tmp/examples")" -ge 8 ] || fail "fewer README and --help examples than expected"
while read -r example; do
  words="${example#* }"
  eval "args=( $words"$'\n'" )" 2>/dev/null || fail "not a plain command line: $example"
  "$demo" "${args[@]}" --help >/dev/null 2>"$tmp/err" || { cat "$tmp/err"; fail "example: $example"; }
done <"$tmp/examples"
echo "ok: $(wc -l <"$tmp/examples") examples parse"
