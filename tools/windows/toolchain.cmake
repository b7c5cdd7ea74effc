# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads),
# for the libraries' CMake builds and ours. It does not say where the
# libraries are: DEMO_WINDOWS_PREFIX (given on the command line) does.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DEMO_WINDOWS_TRIPLET x86_64-w64-mingw32)
# The -posix compilers, whatever the alternatives point to: std::thread and
# the libraries' pthreads need the posix thread model.
set(CMAKE_C_COMPILER ${DEMO_WINDOWS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DEMO_WINDOWS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DEMO_WINDOWS_TRIPLET}-windres)
set(CMAKE_AR ${DEMO_WINDOWS_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${DEMO_WINDOWS_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# try_compile projects read this file again without the cache: hand them the prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DEMO_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${DEMO_WINDOWS_TRIPLET} ${DEMO_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the prefix and MinGW's own zlib, never the build machine's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${DEMO_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${DEMO_WINDOWS_TRIPLET}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

