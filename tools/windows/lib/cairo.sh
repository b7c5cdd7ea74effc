# cairo for --timeline-image: image surfaces and PNG, with Windows' own fonts
# for the toy text calls. Only src/ is built (no tools, tests or docs).
build_library() {
    # Debian's patch keeps the exports to a regular expression libtool
    # cannot apply to a DLL; the upstream exports are the same names.
    (cd "$SRC" && patch -R -p1 <debian/patches/03_export-symbols.patch)
    (cd "$SRC" && GTKDOCIZE=true autoreconf -fi)
    # configure's hardening flags ask for _FORTIFY_SOURCE, which MinGW-w64
    # meets only with libssp, which this package does not ship.
    CFLAGS="-O2 -Wp,-U_FORTIFY_SOURCE" "$SRC/configure" --host="$TRIPLET" --prefix="$PREFIX" \
        --enable-shared --disable-static --disable-gtk-doc \
        --enable-win32 --enable-win32-font --enable-png \
        --disable-xlib --disable-xlib-xrender --disable-xcb --disable-ft --disable-fc \
        --disable-gl --disable-glesv2 --disable-egl --disable-glx --disable-wgl \
        --disable-script --disable-interpreter --disable-trace --disable-symbol-lookup \
        --disable-gobject --disable-full-testing --disable-valgrind \
        --disable-ps --disable-pdf --disable-svg
    make -C src -j "$JOBS"
    make -C src install
}
