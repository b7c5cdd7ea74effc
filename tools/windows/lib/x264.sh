# x264, linked into FFmpeg's avcodec DLL: static, 8-bit, no command-line tool.
build_library() {
    CC="$TRIPLET-gcc-posix" "$SRC/configure" --host="$TRIPLET" --cross-prefix="$TRIPLET-" \
        --prefix="$PREFIX" --enable-static --enable-pic --disable-cli --bit-depth=8 \
        --disable-opencl --disable-avs --disable-swscale --disable-lavf --disable-ffms \
        --disable-gpac --disable-lsmash
    make -j "$JOBS"
    make install
}
