# The libraries that the driver calls, compiled from Debian's sources (./dev fetches them). Debian's own archives
# assume a red zone, which firmware interrupts overwrite.
set(SOURCES ${PROJECT_SOURCE_DIR}/build/sources)
set(CONFIGURED ${PROJECT_BINARY_DIR}/third_party)
if(NOT EXISTS ${SOURCES}/freetype)
    message(FATAL_ERROR "The libraries' sources are missing. Run ./dev build, which fetches them.")
endif()

function(add_third_party name folder)
    list(TRANSFORM ARGN PREPEND ${folder}/)
    list(TRANSFORM ARGN APPEND .c)
    add_library(${name} STATIC ${ARGN})
    target_compile_options(${name} PRIVATE -O2 -w)
    if(NOT BRISK_BUILD STREQUAL firmware)
        target_compile_options(${name} PRIVATE -fno-sanitize=undefined)
    endif()
endfunction()

add_third_party(zlib ${SOURCES}/zlib adler32 compress crc32 deflate inffast inflate inftrees trees zutil)
target_include_directories(zlib SYSTEM PUBLIC ${SOURCES}/zlib)
target_compile_definitions(zlib PUBLIC ZLIB_CONST)

# libpng's stock configuration, less writing, files, floating point and the calendar.
file(STRINGS ${SOURCES}/libpng1.6/scripts/pnglibconf.h.prebuilt png_options REGEX "^#(define|ifndef|endif)")
list(FILTER png_options EXCLUDE REGEX "WRITE|SAVE_INT|STDIO|CONSOLE_IO|SIMPLIFIED|FLOATING|CONVERT_tIME|TIME_RFC")
list(JOIN png_options "\n" png_options)
file(CONFIGURE OUTPUT ${CONFIGURED}/pnglibconf.h CONTENT "${png_options}\n")
add_third_party(png ${SOURCES}/libpng1.6 png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
                pngtrans)
target_include_directories(png SYSTEM PUBLIC ${SOURCES}/libpng1.6 ${CONFIGURED})
target_link_libraries(png PUBLIC zlib)

add_third_party(freetype ${SOURCES}/freetype/src base/ftbase base/ftbbox base/ftbitmap base/ftdebug base/ftglyph
                base/ftinit base/ftstroke base/ftsystem sfnt/sfnt smooth/smooth truetype/truetype)
target_include_directories(freetype SYSTEM PUBLIC ${SOURCES}/freetype/include ${CMAKE_CURRENT_LIST_DIR}/freetype)
target_compile_definitions(freetype PUBLIC "FT_CONFIG_OPTIONS_H=<freetype_options.h>"
                           PRIVATE "FT_CONFIG_MODULES_H=<freetype_modules.h>" FT2_BUILD_LIBRARY)

add_third_party(bearssl ${SOURCES}/bearssl/src codec/ccopy codec/dec32be codec/dec32le codec/enc32be codec/enc32le
                hash/md5 hash/sha2small rsa/rsa_i31_pkcs1_vrfy rsa/rsa_i31_pub rsa/rsa_pkcs1_sig_unpad)
file(GLOB bearssl_integers ${SOURCES}/bearssl/src/int/i31_*.c ${SOURCES}/bearssl/src/int/i32_div32.c)
target_sources(bearssl PRIVATE ${bearssl_integers})
target_include_directories(bearssl SYSTEM PUBLIC ${SOURCES}/bearssl/inc PRIVATE ${SOURCES}/bearssl/src)

# These two come as files under /usr/include, a folder that the firmware's compiler must not see as a whole.
file(COPY /usr/include/lzma/LzmaDec.c /usr/include/lzma/LzmaDec.h /usr/include/lzma/Types.h /usr/include/uthash.h
     DESTINATION ${CONFIGURED})
add_third_party(lzma ${CONFIGURED} LzmaDec)
target_include_directories(lzma SYSTEM PUBLIC ${CONFIGURED} ${CMAKE_CURRENT_LIST_DIR}/lzma)
