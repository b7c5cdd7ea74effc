# GoogleTest and GoogleMock for the unit tests (not shipped): static.
build_library() {
    cmake_library -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}
