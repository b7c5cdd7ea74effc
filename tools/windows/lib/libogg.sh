# libogg, the container of Vorbis and Opus: for opusfile (SDL2_mixer's Opus)
# and libvorbis (the unit tests' independent Vorbis decoder). Autotools: the
# CMake build names its DLL libogg.dll but exports it as ogg.dll, which
# nothing then finds.
build_library() {
    "$SRC/configure" --host="$TRIPLET" --prefix="$PREFIX" --enable-shared --disable-static \
        CC="$TRIPLET-gcc-posix"
    make -j "$JOBS"
    make install
}
