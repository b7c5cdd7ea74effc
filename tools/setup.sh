#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those that are
# missing) and builds the project into build/. Safe to run again and again.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
while read -r pkg; do
  [ -n "$pkg" ] || continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < tools/packages.txt

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  # A mirror can fail for a moment: try a few times before giving up.
  for attempt in 1 2 3; do
    if $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
       $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
         "${missing[@]}"; then
      break
    fi
    [ "$attempt" -lt 3 ] || { echo "setup: could not install ${missing[*]}" >&2; exit 1; }
    sleep 10
  done
fi

build_type="${BUILD_TYPE:-Release}"
# The test command checks GL errors after every scene (GL_CHECKS=ON); a build
# for playing checks once per frame. Unless asked, a build keeps what it has,
# so that playing does not rebuild what the tests built.
options=(-DCMAKE_BUILD_TYPE="$build_type")
[ -z "${GL_CHECKS:-}" ] || options+=(-DDEMO_GL_CHECKS="$GL_CHECKS")
cmake -S . -B build "${options[@]}" >/dev/null
# Everything by default; tools/play.sh asks only for what playing needs.
targets=()
for target in ${BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build build -j "$(nproc)" "${targets[@]}"
