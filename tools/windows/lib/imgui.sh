# Dear ImGui with its SDL2 and OpenGL 2 back ends, as one static library
# (tools/windows/imgui/CMakeLists.txt), as the Linux build compiles them.
build_library() {
    cmake_library -C "$WINDOWS/imgui" -DIMGUI_SOURCE="$SRC"
}
