# The Windows package, demo-VERSION-win64.zip (cpack -G ZIP in the build
# folder): demo.exe with every DLL it loads, the presentation, the README and
# the documents, each library's licence and where its source came from.
# It builds no library (tools/build-windows.sh does) and no presentation
# material (the Linux build makes data/).

set(DEMO_WINDOWS_PREFIX "" CACHE PATH "The libraries built by tools/build-windows.sh")
set(DEMO_WINDOWS_LICENCES ${DEMO_WINDOWS_PREFIX}/share/demo-licences/ships)
if(NOT IS_DIRECTORY ${DEMO_WINDOWS_LICENCES})
    message(FATAL_ERROR "DEMO_WINDOWS_PREFIX (${DEMO_WINDOWS_PREFIX}) holds no libraries built "
                        "for this package: run tools/build-windows.sh")
endif()

# The manifest and the version, compiled into a program by windres.
string(REPLACE "." "," DEMO_VERSION_COMMAS "${PROJECT_VERSION}.0")
set(DEMO_VERSION_QUAD "${PROJECT_VERSION}.0")
configure_file(${CMAKE_CURRENT_LIST_DIR}/demo.manifest ${CMAKE_BINARY_DIR}/demo.manifest @ONLY)
set(DEMO_MANIFEST ${CMAKE_BINARY_DIR}/demo.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/demo.rc.in ${CMAKE_BINARY_DIR}/demo.rc @ONLY)
enable_language(RC)
function(demo_windows_resources target)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/demo.rc)
endfunction()
demo_windows_resources(demo)

# Where the DLLs come from: the libraries' prefix, then MinGW-w64's runtime
# (libstdc++, libgcc, winpthreads, zlib).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(gcc_runtime ${libstdcxx} DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(mingw_lib ${winpthread} DIRECTORY)
set(DEMO_WINDOWS_DLL_FOLDERS ${DEMO_WINDOWS_PREFIX}/bin ${gcc_runtime} ${mingw_lib})
find_program(DEMO_OBJDUMP NAMES ${DEMO_WINDOWS_TRIPLET}-objdump REQUIRED)

# SOURCES.txt: what the package holds and where each source came from.
file(GLOB shipped LIST_DIRECTORIES true ${DEMO_WINDOWS_LICENCES}/*)
set(sources_text "demo ${PROJECT_VERSION} for 64-bit Windows

demo itself is under the MIT licence (LICENSE beside LICENSES/).
FFmpeg is built here with x264, which is under the GNU General Public
License version 2 or later: so is this package as a whole (the GPL's text
is in LICENSES/x264/COPYING). Every library below was built from the Debian
source package named, with the scripts in LICENSES/build/ (tools/build-windows.sh
and tools/windows/ of demo's source); each folder under LICENSES/ holds that
package's licence texts and Debian's copyright file where there is one.

")
foreach(folder ${shipped})
    file(READ ${folder}/SOURCE origin)
    string(APPEND sources_text "${origin}\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/SOURCES.txt "${sources_text}")

# The zip, laid out for a user who unpacks it anywhere: the program and its
# DLLs side by side, the presentation in data/ beside them.
install(CODE "
    if(NOT EXISTS \"${CMAKE_SOURCE_DIR}/data/.generated\")
        message(FATAL_ERROR \"The presentation's material is not made yet, so nothing was \"
                            \"installed: build it with the Linux build first (tools/setup.sh)\")
    endif()
")
install(TARGETS demo RUNTIME DESTINATION .)
install(CODE "
    set(DEMO_DLL_FOLDERS \"${DEMO_WINDOWS_DLL_FOLDERS}\")
    set(DEMO_SYSTEM_LIBRARIES \"${mingw_lib}\")
    set(DEMO_OBJDUMP \"${DEMO_OBJDUMP}\")
    set(DEMO_STRIP \"${CMAKE_STRIP}\")
    set(DEMO_PROGRAM \"$<TARGET_FILE:demo>\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CopyDlls.cmake)
install(DIRECTORY data/ DESTINATION data PATTERN .generated EXCLUDE)
install(FILES README.md LICENSE DESTINATION .)
install(DIRECTORY docs/ DESTINATION docs)
install(DIRECTORY ${DEMO_WINDOWS_LICENCES}/ DESTINATION LICENSES)
install(FILES ${CMAKE_BINARY_DIR}/SOURCES.txt DESTINATION LICENSES)
install(PROGRAMS tools/build-windows.sh DESTINATION LICENSES/build)
install(DIRECTORY tools/windows/ DESTINATION LICENSES/build/windows)

set(CPACK_PACKAGE_NAME demo)
set(CPACK_PACKAGE_VENDOR "The demo authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "script-driven audiovisual presentation engine")
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME demo-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
