# Install step of the Windows package: copies beside demo.exe every DLL it
# loads, and every DLL those load, found in DEMO_DLL_FOLDERS. A DLL Windows
# itself provides (one MinGW-w64 has an import library for) stays out; any
# other DLL not found stops the install, naming it.

# Install scripts run under CMake's oldest policies: this one needs IN_LIST.
cmake_policy(PUSH)
cmake_policy(VERSION 3.20)

set(demo_dlls_seen "")

function(demo_copy_dlls_of file)
    execute_process(COMMAND ${DEMO_OBJDUMP} -p ${file} OUTPUT_VARIABLE dump
                    RESULT_VARIABLE failed ERROR_VARIABLE error)
    if(failed)
        message(FATAL_ERROR "${DEMO_OBJDUMP} could not read ${file}: ${error}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${dump}")
    get_filename_component(needer ${file} NAME)
    foreach(line ${names})
        string(REGEX REPLACE "^DLL Name: " "" name "${line}")
        string(STRIP "${name}" name)
        string(TOLOWER "${name}" lower)
        if(lower IN_LIST demo_dlls_seen)
            continue()
        endif()
        list(APPEND demo_dlls_seen ${lower})
        set(demo_dlls_seen ${demo_dlls_seen} PARENT_SCOPE)
        set(found "")
        foreach(folder ${DEMO_DLL_FOLDERS})
            if(EXISTS ${folder}/${name})
                set(found ${folder}/${name})
                break()
            endif()
        endforeach()
        if(found)
            file(INSTALL ${found} DESTINATION ${CMAKE_INSTALL_PREFIX})
            # Debian's runtime DLLs carry their debugging symbols (libstdc++'s
            # are nine tenths of it): a package that strips drops them.
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND ${DEMO_STRIP} --strip-unneeded
                                        $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${name}
                                RESULT_VARIABLE failed)
                if(failed)
                    message(FATAL_ERROR "${DEMO_STRIP} could not strip ${name}")
                endif()
            endif()
            demo_copy_dlls_of(${found})
            set(demo_dlls_seen ${demo_dlls_seen} PARENT_SCOPE)
            continue()
        endif()
        # Windows' own: KERNEL32.dll has libkernel32.a, OPENGL32.dll libopengl32.a.
        string(REGEX REPLACE "\\.dll$" "" stem "${lower}")
        if(NOT EXISTS ${DEMO_SYSTEM_LIBRARIES}/lib${stem}.a)
            message(FATAL_ERROR "${needer} needs ${name}, which is neither in "
                                "${DEMO_DLL_FOLDERS} nor a part of Windows")
        endif()
    endforeach()
endfunction()

demo_copy_dlls_of(${DEMO_PROGRAM})
cmake_policy(POP)
