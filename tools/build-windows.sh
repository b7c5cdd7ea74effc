#!/usr/bin/env bash
# Builds the Windows package, build-windows/demo-VERSION-win64.zip, with
# Debian's MinGW-w64: the libraries from Debian's source packages into a cache
# outside the work tree (once for each set of versions and build options),
# then the program and its unit tests. It runs nothing under Wine.
#
#   tools/build-windows.sh
#
# DEMO_WINDOWS_CACHE  where the libraries are kept (default ~/.cache/demo-windows)
# DEMO_BUILD_LOCK     the lock each build step takes (default /tmp/demo-build.lock)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

windows="$root/tools/windows"
cache="${DEMO_WINDOWS_CACHE:-$HOME/.cache/demo-windows}"
lock="${DEMO_BUILD_LOCK:-/tmp/demo-build.lock}"
jobs="$(nproc)"
triplet=x86_64-w64-mingw32
out="$root/build-windows"

say() { echo "build-windows: $*"; }
fail() {
    echo "build-windows: $*" >&2
    exit 1
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        env DEBIAN_FRONTEND=noninteractive "$@"
    else
        sudo env DEBIAN_FRONTEND=noninteractive "$@"
    fi
}

# The cross compilers, Wine and the build tools, from Debian's archive.
install_packages() {
    local missing=() pkg
    while read -r pkg; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done < <(grep -v '^#' "$windows/packages.txt" | grep .)
    [ ${#missing[@]} -gt 0 ] || return 0
    say "installing ${missing[*]}"
    # A mirror can fail for a moment: try a few times before giving up.
    local attempt
    for attempt in 1 2 3; do
        if as_root apt-get update -qq &&
            as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
            return 0
        fi
        sleep 10
    done
    fail "could not install ${missing[*]}"
}

# apt sees only the cache's own list of deb-src entries: those of the Debian
# archive this machine already uses (same suites, components and keys), so
# the system's sources stay as they are.
apt_dir="$cache/apt"
apt_in() {
    apt_options=(-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$1"
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -q)
}
apt_in "$apt_dir/sources.list.d"

# Each entry for this release in /etc/apt, as deb-src, in a file of its own
# (NUMBER.sources or NUMBER.list) under $1.
write_source_entries() {
    local codename file
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -e "$file" ] || continue
        awk -v codename="$codename" -v folder="$1" '
            BEGIN { RS = ""; FS = "\n" }
            {
                binary = 0; release = 0; text = ""
                for (i = 1; i <= NF; i++) {
                    line = $i
                    if (line ~ /^#/) continue
                    if (line ~ /^Types:/) {
                        if (line ~ /[ \t]deb([ \t]|$)/) binary = 1
                        line = "Types: deb-src"
                    }
                    if (line ~ /^Suites:/ && line ~ ("[ \t]" codename)) release = 1
                    if (line ~ /^Enabled:[ \t]*no/) binary = 0
                    text = text line "\n"
                }
                name = FILENAME; sub(/.*\//, "", name)
                if (binary && release) printf "%s", text > (folder "/" name "-" NR ".sources")
            }' "$file"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$file" ] || continue
        awk -v codename="$codename" -v folder="$1" '
            $1 == "deb" {
                suite = $3
                for (i = 2; i <= NF; i++) if ($i ~ /\]$/) { suite = $(i + 2); break }
                if (index(suite, codename) == 1) {
                    $1 = "deb-src"
                    name = FILENAME; sub(/.*\//, "", name)
                    print > (folder "/" name "-" NR ".list")
                }
            }' "$file"
    done
}

# The Release file apt keeps for each repository an entry names.
release_files() {
    local entry="$1" uris suites uri suite
    if [[ "$entry" == *.sources ]]; then
        uris="$(sed -n 's/^URIs:[ \t]*//p' "$entry")"
        suites="$(sed -n 's/^Suites:[ \t]*//p' "$entry")"
    else
        read -r _ uris suites < <(sed 's/\[[^]]*\]//' "$entry")
        suites="${suites%% *}"
    fi
    for uri in $uris; do
        uri="${uri#*://}"
        uri="${uri%/}"
        for suite in $suites; do
            echo "$apt_dir/lists/${uri//\//_}_dists_${suite//\//_}_InRelease"
        done
    done
}

# The lists of source packages, fetched again once a day. Only Debian's
# own repositories are kept (another one for the same release would serve
# other sources, or none). A run that cannot reach the archive goes on with
# the lists it has.
update_source_lists() {
    if [ -e "$apt_dir/updated" ] && [ -z "$(find "$apt_dir/updated" -mmin +1440)" ]; then
        return 0
    fi
    say "updating the list of Debian source packages"
    local entries="$apt_dir/candidates" entry release
    rm -rf "$entries"
    mkdir -p "$entries" "$apt_dir/lists/partial" "$apt_dir/cache"
    write_source_entries "$entries"
    ls "$entries"/* >/dev/null 2>&1 ||
        fail "no entry for this release in /etc/apt to take Debian's sources from"
    apt_in "$entries"
    apt-get "${apt_options[@]}" update >"$apt_dir/update.log" 2>&1 || :
    for entry in "$entries"/*; do
        for release in $(release_files "$entry"); do
            grep -qs '^Origin: Debian$' "$release" || {
                rm -f "$entry"
                break
            }
        done
    done
    if ls "$entries"/* >/dev/null 2>&1; then
        rm -rf "$apt_dir/sources.list.d"
        mv "$entries" "$apt_dir/sources.list.d"
        apt_in "$apt_dir/sources.list.d"
        # Again, with Debian's alone, so that no other repository's list stays.
        apt-get "${apt_options[@]}" update >"$apt_dir/update.log" 2>&1 ||
            fail "apt-get update failed: $(grep '^[EW]:' "$apt_dir/update.log" | head -3)"
        touch "$apt_dir/updated"
        # A part the archive lacked may be there now.
        rm -f "$cache"/sources/*.missing
    elif [ -d "$apt_dir/sources.list.d" ]; then
        apt_in "$apt_dir/sources.list.d"
        say "could not update the source lists; using the ones from before"
    else
        cat "$apt_dir/update.log" >&2
        fail "could not fetch the list of Debian's source packages"
    fi
    rm -rf "$entries"
}

# The versions of a source package the archive holds, newest first.
source_versions() {
    local versions=() version i j
    mapfile -t versions < <(apt-cache "${apt_options[@]}" showsrc --only-source "$1" 2>/dev/null |
        awk '/^Version:/ { print $2 }' | sort -u)
    for ((i = 0; i < ${#versions[@]}; i++)); do
        for ((j = i + 1; j < ${#versions[@]}; j++)); do
            if dpkg --compare-versions "${versions[j]}" gt "${versions[i]}"; then
                version="${versions[i]}"
                versions[i]="${versions[j]}"
                versions[j]="$version"
            fi
        done
    done
    printf '%s\n' "${versions[@]}"
}

# fetch_source PACKAGE: the unpacked source tree of the newest version the
# archive serves whole, with Debian's patches applied. Where no version is
# served whole (some mirrors lack a package's Debian part), the newest
# version's upstream tarball, from the same source package. Sets
# source_tree, source_version and source_origin.
fetch_source() {
    local pkg="$1" versions=() version plain store
    mapfile -t versions < <(source_versions "$pkg")
    [ ${#versions[@]} -gt 0 ] && [ -n "${versions[0]}" ] ||
        fail "Debian has no source package named $pkg (apt-cache showsrc $pkg found none)"
    mkdir -p "$cache/sources"
    for version in "${versions[@]}" ""; do
        if [ -z "$version" ]; then
            # None whole: the newest version's upstream tarball.
            version="${versions[0]}"
            plain="${version#*:}"
            store="$cache/sources/${pkg}_$plain"
            [ -e "$store/origin.txt" ] || unpack_upstream "$pkg" "$version" "$store"
            break
        fi
        plain="${version#*:}"
        store="$cache/sources/${pkg}_$plain"
        [ -e "$store/origin.txt" ] && grep -q '^whole' "$store/origin.txt" && break
        [ -e "$store.missing" ] && continue
        say "fetching the source of $pkg $version"
        rm -rf "$store.part"
        mkdir -p "$store.part"
        # _apt downloads into a folder it can write.
        chmod 777 "$store.part"
        if (cd "$store.part" && apt-get "${apt_options[@]}" source "$pkg=$version" >log 2>&1); then
            local tree
            tree="$(find "$store.part" -mindepth 1 -maxdepth 1 -type d | head -1)"
            [ -n "$tree" ] || fail "apt-get source $pkg=$version unpacked nothing"
            rm -rf "$store"
            mkdir -p "$store"
            mv "$tree" "$store/tree"
            echo "whole $(dsc_uri "$pkg" "$version")" >"$store/origin.txt"
            rm -rf "$store.part"
            break
        fi
        grep '^E:' "$store.part/log" >"$store.missing" || cp "$store.part/log" "$store.missing"
        rm -rf "$store.part"
        say "$pkg $version is not served whole: $(head -1 "$store.missing")"
    done
    source_tree="$store/tree"
    source_version="$version"
    source_origin="$(cat "$store/origin.txt")"
}

# dsc_uri PACKAGE VERSION: where the archive serves the source package's description.
dsc_uri() {
    apt-get "${apt_options[@]}" source --print-uris "$1=$2" 2>/dev/null | grep -o "http[^']*\.dsc" | head -1
}

# unpack_upstream PACKAGE VERSION STORE: the .orig tarball alone.
unpack_upstream() {
    local pkg="$1" version="$2" store="$3" tarball uri
    rm -rf "$store.part" "$store"
    mkdir -p "$store.part"
    chmod 777 "$store.part"
    (cd "$store.part" && apt-get "${apt_options[@]}" source --download-only "$pkg=$version" \
        >log 2>&1) || :
    tarball="$(find "$store.part" -maxdepth 1 -name "*.orig.tar.*" ! -name "*.asc" | head -1)"
    [ -n "$tarball" ] || fail "$pkg $version: neither its whole source nor its upstream tarball could be fetched (see $store.part/log)"
    mkdir -p "$store.part/unpacked"
    tar -xf "$tarball" -C "$store.part/unpacked"
    local tree
    tree="$(find "$store.part/unpacked" -mindepth 1 -maxdepth 1 -type d | head -1)"
    [ -n "$tree" ] || fail "$tarball holds no folder"
    mkdir -p "$store"
    mv "$tree" "$store/tree"
    uri="$(apt-get "${apt_options[@]}" source --print-uris "$pkg=$version" 2>/dev/null |
        grep -o "http[^']*\.orig\.tar\.[a-z0-9]*" | head -1)"
    echo "upstream $uri" >"$store/origin.txt"
    rm -rf "$store.part"
}

# What the libraries' builds depend on besides their sources and recipes.
toolchain_packages=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    binutils-mingw-w64-x86-64 libz-mingw-w64-dev cmake meson nasm autoconf automake libtool)
# The runtime the program's DLLs need, shipped from the cross tools' own
# packages: binary package, and the file it installs.
runtime_packages=(gcc-mingw-w64-x86-64-posix-runtime mingw-w64-x86-64-dev libz-mingw-w64)

# locked COMMAND...: COMMAND under the build lock, which other builds on this
# machine share; the time spent waiting for it is counted apart.
lock_waited=0
locked() {
    local asked taken status=0
    asked="$(date +%s)"
    flock -n "$lock" true || say "waiting for the build lock ($lock)"
    flock "$lock" bash -c 'date +%s >"$1"; shift; "$@"' _ "$cache/lock-taken" "$@" || status=$?
    taken="$(cat "$cache/lock-taken" 2>/dev/null || echo "$asked")"
    # Others queued on the lock may take it first even when it looked free.
    [ $((taken - asked)) -lt 10 ] || say "(waited $((taken - asked)) s for the build lock)"
    lock_waited=$((lock_waited + taken - asked))
    return "$status"
}

# build_library PACKAGE: one recipe, under the build lock, in a fresh copy
# of the source tree. The time it reports is the time it held the lock.
build_library() {
    local pkg="$1" work="$cache/work/$1" seconds
    rm -rf "$work"
    mkdir -p "$work/build"
    cp -a "$source_tree" "$work/source"
    say "building $pkg $source_version (log: $work/build.log)"
    if ! locked env SRC="$work/source" PREFIX="$prefix" JOBS="$jobs" TRIPLET="$triplet" \
        WINDOWS="$windows" bash -c 'set -euo pipefail
            start="$(date +%s)"
            cd "$(dirname "$SRC")/build"
            . "$WINDOWS/recipe.sh"
            . "$WINDOWS/lib/$1.sh"
            build_library
            echo $(($(date +%s) - start)) >../seconds' _ "$pkg" >"$work/build.log" 2>&1; then
        tail -25 "$work/build.log" >&2
        fail "building $pkg failed; the whole log is $work/build.log"
    fi
    seconds="$(cat "$work/seconds")"
    say "built $pkg in $seconds s"
    echo "$pkg $seconds" >>"$prefix/.built/times"
}

# keep_licence PACKAGE KIND VERSION ORIGIN TREE: the licence texts of a
# library and where its source came from, for the zip (ships) or not (tests).
keep_licence() {
    local pkg="$1" kind="$2" version="$3" origin="$4" tree="$5" folder file
    folder="$prefix/share/demo-licences/$kind/$pkg"
    rm -rf "$folder"
    mkdir -p "$folder"
    [ ! -e "$tree/debian/copyright" ] || cp "$tree/debian/copyright" "$folder/debian-copyright"
    for file in "$tree"/COPYING* "$tree"/LICENSE* "$tree"/LICENCE* "$tree"/COPYRIGHT*; do
        [ ! -f "$file" ] || cp "$file" "$folder/"
    done
    ls "$folder"/* >/dev/null 2>&1 || fail "$pkg: no licence text found in its source"
    {
        echo "$pkg $version"
        case "$origin" in
        whole*) echo "  Debian source package, with Debian's patches: ${origin#whole }" ;;
        upstream*) echo "  the upstream tarball of the Debian source package (the archive served no Debian part): ${origin#upstream }" ;;
        installed*) echo "  ${origin#installed }" ;;
        esac
        echo "  also at https://snapshot.debian.org/package/$pkg/$version/"
    } >"$folder/SOURCE"
}

# --- the libraries ---------------------------------------------------------

install_packages
update_source_lists

libraries=()
kinds=()
while read -r pkg kind; do
    libraries+=("$pkg")
    kinds+=("$kind")
done < <(grep -v '^#' "$windows/libraries.txt" | grep .)

declare -A trees versions origins
for pkg in "${libraries[@]}"; do
    fetch_source "$pkg"
    trees[$pkg]="$source_tree"
    versions[$pkg]="$source_version"
    origins[$pkg]="$source_origin"
done

# The prefix is named by what went into it: each source package's version
# and origin, the cross tools' versions, and every recipe and build setting.
key="$(
    for pkg in "${libraries[@]}"; do
        echo "$pkg ${versions[$pkg]} ${origins[$pkg]%% *}"
    done
    dpkg-query -W -f='${Package} ${Version}\n' "${toolchain_packages[@]}" "${runtime_packages[@]}"
    cd "$windows" && find . -type f | LC_ALL=C sort | xargs sha256sum
)"
key="$(echo "$key" | sha256sum | cut -c1-16)"
prefix="$cache/prefix-$key"
mkdir -p "$prefix/.built"

for i in "${!libraries[@]}"; do
    pkg="${libraries[i]}"
    [ ! -e "$prefix/.built/$pkg" ] || continue
    source_tree="${trees[$pkg]}"
    source_version="${versions[$pkg]}"
    build_library "$pkg"
    keep_licence "$pkg" "${kinds[i]}" "${versions[$pkg]}" "${origins[$pkg]}" "${trees[$pkg]}"
    mv "$cache/work/$pkg/build.log" "$prefix/.built/$pkg.log"
    rm -rf "$cache/work/$pkg"
    touch "$prefix/.built/$pkg"
done

# The MinGW-w64 runtime and zlib come from the cross tools' own packages.
if [ ! -e "$prefix/.built/runtime" ]; then
    for binary in "${runtime_packages[@]}"; do
        read -r pkg version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$binary")
        mkdir -p "$cache/work/runtime/$pkg"
        cp "/usr/share/doc/$binary/copyright" "$cache/work/runtime/$pkg/COPYING"
        keep_licence "$pkg" ships "$version" \
            "installed from the Debian binary package $binary $version, built from this source package" \
            "$cache/work/runtime/$pkg"
    done
    rm -rf "$cache/work/runtime"
    touch "$prefix/.built/runtime"
fi
mkdir -p "$out"
echo "$prefix" >"$out/prefix.txt.new"
say "libraries ready in $prefix"

# --- the program -----------------------------------------------------------

# The presentation's material comes from the Linux build.
if [ ! -e data/.generated ]; then
    say "making the presentation's material with the Linux build"
    if [ -e build/CMakeCache.txt ]; then
        locked cmake --build build --target assets -j "$jobs"
    else
        BUILD_TARGETS=assets locked tools/setup.sh
    fi
fi

configure=(cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$windows/toolchain.cmake"
    -DDEMO_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release)
# Another prefix: the libraries found before are gone, so is what was built from them.
if [ -e "$out/CMakeCache.txt" ] && ! cmp -s "$out/prefix.txt" "$out/prefix.txt.new"; then
    configure+=(--fresh)
fi
mv "$out/prefix.txt.new" "$out/prefix.txt"
"${configure[@]}" >/dev/null
say "building the program and its unit tests"
locked bash -c 'start="$(date +%s)"
    cmake --build "$1" -j "$2"
    echo $(($(date +%s) - start)) >"$1/seconds"' _ "$out" "$jobs"
say "built the program and its unit tests in $(cat "$out/seconds") s"
rm -f "$out"/demo-*-win64.zip
if ! (cd "$out" && cpack -G ZIP >cpack.log 2>&1); then
    grep -v '^CPack: ' "$out/cpack.log" >&2
    fail "cpack could not make the zip (whole log: $out/cpack.log)"
fi
zip="$(ls "$out"/demo-*-win64.zip)"
say "made $zip ($(du -h "$zip" | cut -f1))"
say "done in $SECONDS s, of which $lock_waited s waiting for the build lock"
