# Opus, the codec, for opusfile (SDL2_mixer plays Opus music through it).
# A DLL. FFmpeg decodes Opus itself and does not use it. configure adds
# _FORTIFY_SOURCE, whose checks MinGW-w64 keeps in libssp's DLL alone: it is
# taken back out, as for cairo.
build_library() {
    CFLAGS="-O2 -Wp,-U_FORTIFY_SOURCE" "$SRC/configure" --host="$TRIPLET" --prefix="$PREFIX" \
        --enable-shared --disable-static --disable-doc --disable-extra-programs \
        CC="$TRIPLET-gcc-posix"
    make -j "$JOBS"
    make install
}
