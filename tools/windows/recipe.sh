# The steps the library recipes (lib/*.sh) share: configure, build and install
# one library from $SRC into $PREFIX with the MinGW-w64 cross tools.
# tools/build-windows.sh sources this and one recipe in a fresh work folder
# per library; nothing here downloads anything.

# The prefix's .pc files and MinGW's own zlib, never the build machine's.
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig:/usr/$TRIPLET/lib/pkgconfig"
export PKG_CONFIG_PATH=

# cmake_library [-C SOURCE] CMAKE-OPTION...: a CMake project, from $SRC unless told.
cmake_library() {
    local source="$SRC"
    if [ "${1:-}" = -C ]; then
        source="$2"
        shift 2
    fi
    cmake -S "$source" -B build -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$WINDOWS/toolchain.cmake" \
        -DDEMO_WINDOWS_PREFIX="$PREFIX" \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_BUILD_TYPE=Release \
        "$@"
    cmake --build build -j "$JOBS"
    cmake --install build
}

# meson_library MESON-OPTION...: a Meson project from $SRC.
meson_library() {
    # The prefix is known only now: a second cross file names it.
    cat >prefix.ini <<INI
[properties]
pkg_config_libdir = ['$PREFIX/lib/pkgconfig', '/usr/$TRIPLET/lib/pkgconfig']
INI
    meson setup build "$SRC" --cross-file "$WINDOWS/meson-cross.ini" --cross-file prefix.ini \
        --prefix "$PREFIX" --libdir lib --buildtype release --default-library shared "$@"
    ninja -C build -j "$JOBS"
    meson install -C build
}
