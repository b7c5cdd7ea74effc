# libepoxy over Windows' opengl32 (WGL): no EGL, GLX or X11.
build_library() {
    meson_library -Degl=no -Dglx=no -Dx11=false -Dtests=false -Ddocs=false
}
