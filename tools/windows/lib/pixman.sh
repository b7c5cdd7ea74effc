# pixman, for cairo: no tests, demos, OpenMP or GTK.
build_library() {
    meson_library -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled
}
