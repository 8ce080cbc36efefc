# Reads BRISK_UPDATE_KEY into UPDATE_KEY_MODULUS and UPDATE_KEY_EXPONENT. With a generated pair, UPDATE_SIGNING_KEY is
# its private half, and the build also makes signed capsules.
if(BRISK_UPDATE_KEY STREQUAL none)
    return()
elseif(BRISK_UPDATE_KEY STREQUAL generate)
    set(UPDATE_SIGNING_KEY ${PROJECT_BINARY_DIR}/update_signing_key.pem)
    if(NOT EXISTS ${UPDATE_SIGNING_KEY})
        execute_process(COMMAND openssl genrsa -out ${UPDATE_SIGNING_KEY} 3072 COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(key_file -in ${UPDATE_SIGNING_KEY})
else()
    set(key_file -pubin -in ${BRISK_UPDATE_KEY})
endif()

execute_process(COMMAND openssl rsa ${key_file} -noout -text -modulus OUTPUT_VARIABLE key COMMAND_ERROR_IS_FATAL ANY)

function(key_bytes variable pattern)
    string(REGEX MATCH "${pattern}" found "${key}")
    string(REGEX REPLACE "^(.(..)*)$" "0\\1" digits ${CMAKE_MATCH_1})
    string(REGEX REPLACE "(..)" "0x\\1, " bytes ${digits})
    set(${variable} ${bytes} PARENT_SCOPE)
endfunction()

key_bytes(UPDATE_KEY_MODULUS "Modulus=([0-9A-F]+)")
key_bytes(UPDATE_KEY_EXPONENT "Exponent: [0-9]+ \\(0x([0-9a-f]+)\\)")
