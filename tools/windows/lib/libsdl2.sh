# SDL2: the window, GL context, events and sound device. A DLL; no tests.
# Without SDL2main: the program keeps its own main() and runs as a console
# program (its --help, --check and --trace print there), so SDL must not
# rename main to SDL_main and start it from a WinMain.
build_library() {
    cmake_library -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF \
        -DSDL2_DISABLE_SDL2MAIN=ON
}
