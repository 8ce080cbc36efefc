# Compiler and linker options of the four builds.
set(BRISK_BUILD host CACHE STRING "Which build this is: firmware, host, fuzz or speed")

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

set(WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
set(PRODUCT_OPTIONS -fno-exceptions -fno-rtti -fno-threadsafe-statics)

if(BRISK_BUILD STREQUAL firmware)
    add_compile_options(-O2 -g1 -ffunction-sections -fno-stack-protector -mno-stack-arg-probe
                        -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-math-errno)
    add_compile_definitions(NDEBUG _CRTIMP= __USE_MINGW_SETJMP_NON_SEH __USE_MINGW_ANSI_STDIO=0)
    # GCC 12 raises these inside the standard library's strings and vectors, for code that is correct.
    list(APPEND WARNINGS -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-maybe-uninitialized)
    # The firmware's stack is small, and dialogs nest.
    list(APPEND PRODUCT_OPTIONS -Wframe-larger-than=8192)
elseif(BRISK_BUILD STREQUAL speed)
    # The host program that times setup on a real processor: optimised as the firmware is, without sanitizers.
    add_compile_options(-O2 -g1 -fno-omit-frame-pointer)
    add_compile_definitions(NDEBUG)
    add_link_options(-fuse-ld=lld)
else()
    set(SANITIZERS -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all)
    add_compile_options(-g1 -fno-omit-frame-pointer ${SANITIZERS})
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(${SANITIZERS} -fuse-ld=lld)
    if(BRISK_BUILD STREQUAL fuzz)
        add_compile_options(-O1 -fsanitize=fuzzer-no-link)
        set(WARNINGS -w)
    endif()
endif()

# Another python3 on the path may not see Debian's modules.
set(PYTHON /usr/bin/python3 -B)
set(TOOLS ${PROJECT_SOURCE_DIR}/tools)
# Generated headers are included by the same paths as written ones: "resources/string_ids.h".
set(GENERATED ${PROJECT_BINARY_DIR}/generated)
