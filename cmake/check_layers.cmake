# cmake -DROOT=<src> -DLAYERS=<folder,folder,...> -P check_layers.cmake
# Fails when a source file includes a header of a folder that comes after its own.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" LAYERS "${LAYERS}")

set(allowed "")
foreach(layer IN LISTS LAYERS)
    list(APPEND allowed "${layer}")
    file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
    foreach(file IN LISTS files)
        file(STRINGS "${ROOT}/${file}" includes REGEX "^#include [\"<](\\.\\.|engine|framework|tools)/")
        foreach(include IN LISTS includes)
            string(REGEX REPLACE "^#include .([^/]+/[^/]+).*" "\\1" folder "${include}")
            if(NOT folder IN_LIST allowed)
                message(SEND_ERROR "src/${file} may not include from ${folder}, which is not below ${layer}")
            endif()
        endforeach()
    endforeach()
endforeach()
