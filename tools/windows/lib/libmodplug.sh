# ModPlug, which plays tracker modules (MOD, XM, S3M, IT...) for SDL2_mixer
# and reads them for FFmpeg (--check and --capture). A DLL, in C++.
build_library() {
    "$SRC/configure" --host="$TRIPLET" --prefix="$PREFIX" --enable-shared --disable-static \
        CC="$TRIPLET-gcc-posix" CXX="$TRIPLET-g++-posix"
    make -j "$JOBS"
    make install
}
