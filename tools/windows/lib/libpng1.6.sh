# libpng, against MinGW-w64's zlib (zlib1.dll, shared with FFmpeg and cairo).
build_library() {
    cmake_library -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF
}
