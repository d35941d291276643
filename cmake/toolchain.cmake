set(QEL_SANITIZE "" CACHE STRING "The value of -fsanitize, or empty for an ordinary build")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -g1 -fno-plt)
add_link_options(-fuse-ld=mold)

if(QEL_SANITIZE)
    add_compile_options(-O1 -fsanitize=${QEL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # Instrumented code sets off these two inside the standard library.
    add_compile_options(-Wno-maybe-uninitialized -Wno-tsan)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${QEL_SANITIZE})
elseif(NOT CMAKE_BUILD_TYPE)
    # g++ 12 raises these two falsely inside the optimised std::string and std::vector.
    add_compile_options(-O2 -Wno-restrict -Wno-free-nonheap-object)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 "${CCACHE}")
endif()
