# libvorbis and libvorbisfile, which the unit tests read the music with (not
# shipped). Autotools: the CMake build's export list does not link with MinGW.
build_library() {
    "$SRC/configure" --host="$TRIPLET" --prefix="$PREFIX" --enable-shared --disable-static \
        --disable-docs --disable-oggtest CC="$TRIPLET-gcc-posix"
    make -j "$JOBS"
    make install
}
