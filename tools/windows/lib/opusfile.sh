# opusfile, which SDL2_mixer plays Opus music with. A DLL, over libogg and
# Opus; without its HTTP streams (which would need OpenSSL).
build_library() {
    "$SRC/configure" --host="$TRIPLET" --prefix="$PREFIX" --enable-shared --disable-static \
        --disable-http --disable-examples --disable-doc CC="$TRIPLET-gcc-posix"
    make -j "$JOBS"
    make install
}
