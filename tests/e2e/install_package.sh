#!/usr/bin/env bash
# The installed program and the Debian package, each run from an empty
# folder: they find the presentation that comes with them wherever they are
# put, check it and play it; the manual page reads; the package depends on
# the libraries the program links.
set -u
demo="$1"
build="$(dirname "$demo")"
export SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The program at $1, run from an empty folder: version, check, a short play.
runs_from_anywhere() {
  local program="$1" what="$2"
  rm -rf "$tmp/empty" && mkdir "$tmp/empty"
  (
    cd "$tmp/empty" || exit 1
    "$program" --version | grep -qE '^demo [0-9.]+$' || fail "$what: --version"
    "$program" --check 2>"$tmp/err" || { cat "$tmp/err"; fail "$what: --check of its presentation"; }
    env -u DISPLAY "$program" --headless --fixed-step 5000 --start =0 --end =5000 --frames-to frames \
      >/dev/null 2>"$tmp/err" || { cat "$tmp/err"; fail "$what: a short play"; }
    # One line says which presentation plays: the one installed with it.
    [ "$(cat "$tmp/err")" = "demo: no project here or in a folder above: using the presentation that comes with the program, $(cd "$(dirname "$program")/../share/demo" && pwd -P)" ] ||
      { cat "$tmp/err"; fail "$what: the play did not say, in one line, what it plays"; }
    [ -f frames/000001.png ] || fail "$what: no frames where it was run"
  ) || exit 1
  echo "ok: $what runs from an empty folder"
}

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null || fail "cmake --install"
for file in bin/demo share/demo/data/script.txt share/demo/data/cg/frag_test.cg \
  share/demo/data/3ds/molecyle.3ds share/man/man1/demo.1 share/doc/demo/README.md; do
  [ -s "$tmp/prefix/$file" ] || fail "not installed: $file"
done
[ ! -e "$tmp/prefix/share/demo/data/.generated" ] || fail "the build's stamp was installed"
[ -x "$tmp/prefix/bin/demo-capture-farm" ] || fail "the capture farm is not installed on PATH"
"$tmp/prefix/bin/demo-capture-farm" --help | grep -q "demo-capture-farm" ||
  fail "the installed capture farm's --help does not name it as installed"
grep -q "^License: MIT" "$tmp/prefix/share/doc/demo/copyright" || fail "no copyright file"
# Every relative link of the installed README reaches a file installed beside it.
links=$(grep -oE '\]\([^)#:]+' "$tmp/prefix/share/doc/demo/README.md" | sed 's/^](//' | sort -u)
[ "$(wc -w <<<"$links")" -ge 3 ] || fail "fewer links in the README than expected: $links"
for link in $links; do
  [ -e "$tmp/prefix/share/doc/demo/$link" ] || fail "the installed README links to $link, not installed"
done
echo "ok: the install holds the farm, the copyright file and what the README links to"
# Moved elsewhere after installing, it still finds its presentation.
mv "$tmp/prefix" "$tmp/moved"
runs_from_anywhere "$tmp/moved/bin/demo" "the installed program"
# A new project's README points at the documentation installed with it.
"$tmp/moved/bin/demo" --new "$tmp/mine" >/dev/null || fail "--new from the installed program"
grep -qF "both in $(cd "$tmp/moved/share/doc/demo/docs" && pwd -P)/." "$tmp/mine/README.md" ||
  { tail -5 "$tmp/mine/README.md"; fail "the new project's README does not point at the installed docs"; }
echo "ok: a new project from the installed program"
MANPAGER=cat MANWIDTH=80 man -l "$tmp/moved/share/man/man1/demo.1" 2>/dev/null >"$tmp/man"
grep -q "demo \[OPTIONS\] \[PROJECT\]" "$tmp/man" && grep -q -- "--check" "$tmp/man" ||
  { head -20 "$tmp/man"; fail "the manual page"; }
echo "ok: the manual page"

(cd "$build" && cpack -G DEB -B "$tmp/package" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$tmp"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0 libsdl2-mixer libavcodec libavformat libswscale libpng16 \
  libcairo2 libepoxy0; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done
dpkg-deb -c "$deb" >"$tmp/contents"
for file in ./usr/bin/demo ./usr/bin/demo-capture-farm ./usr/share/demo/data/script.txt \
  ./usr/share/man/man1/demo.1 ./usr/share/doc/demo/copyright ./usr/share/doc/demo/docs/SCRIPT.md \
  ./usr/share/doc/demo/docs/SCENES.md; do
  grep -q " $file" "$tmp/contents" || fail "not in the package: $file"
done
echo "ok: the package's contents and dependencies"
dpkg-deb -x "$deb" "$tmp/unpacked"
runs_from_anywhere "$tmp/unpacked/usr/bin/demo" "the unpacked package"
