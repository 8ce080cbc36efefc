# The vocabulary of the build: layers, images and the files of the firmware volume.

# glob_sources(VARIABLE FOLDER [PATTERN to leave out]): the C++ sources in and below a folder of the project.
function(glob_sources variable folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    if(ARGC GREATER 2)
        list(FILTER sources EXCLUDE REGEX "/${folder}/(${ARGV2})")
    endif()
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

function(use_project_options target)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${GENERATED})
    target_compile_options(${target} PRIVATE ${WARNINGS})
endfunction()

# add_layer(NAME [HOT] [FOLDER folder [EXCEPT pattern]] [SOURCES ...] [USES ...]): firmware code, compiled as objects because
# a layer may declare functions that a higher one defines. Host tests optimise only the HOT layers.
function(add_layer name)
    cmake_parse_arguments(LAYER "HOT" "FOLDER;EXCEPT" "SOURCES;USES" ${ARGN})
    if(LAYER_FOLDER)
        glob_sources(found ${LAYER_FOLDER} ${LAYER_EXCEPT})
    endif()
    if(NOT found AND NOT LAYER_SOURCES)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${LAYER_USES})
        return()
    endif()
    add_library(${name} OBJECT ${found} ${LAYER_SOURCES})
    use_project_options(${name})
    target_compile_options(${name} PRIVATE ${PRODUCT_OPTIONS})
    target_link_libraries(${name} PUBLIC ${LAYER_USES})
    if(LAYER_HOT AND BRISK_BUILD STREQUAL host)
        target_compile_options(${name} PRIVATE -O1 -Wno-maybe-uninitialized)
    endif()
endfunction()

# add_image(NAME MAIN function [APPLICATION] [PACKAGE_LIST file] [SOURCES ...] [LAYERS ...]): NAME.efi in the build
# folder, made by the target NAME_efi. On the host that file only names the image, whose code is part of the tests.
function(add_image name)
    cmake_parse_arguments(IMAGE "APPLICATION" "MAIN;PACKAGE_LIST" "SOURCES;LAYERS" ${ARGN})
    set(image ${PROJECT_BINARY_DIR}/${name}.efi)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_target(${name}_efi ALL DEPENDS ${image})
    if(IMAGE_PACKAGE_LIST)
        add_dependencies(${name}_efi resources)
    endif()

    if(NOT BRISK_BUILD STREQUAL firmware)
        file(CONFIGURE OUTPUT ${work}.name CONTENT "host image: ${name}\n")
        add_custom_command(OUTPUT ${image} COMMAND cat ${work}.name ${IMAGE_PACKAGE_LIST} > ${image}
                           DEPENDS ${work}.name ${IMAGE_PACKAGE_LIST})
        return()
    endif()

    if(IMAGE_MAIN MATCHES "^(.*)::(.*)$")
        set(main_declaration "namespace ${CMAKE_MATCH_1} { EFI_STATUS ${CMAKE_MATCH_2}(EFI_HANDLE, EFI_SYSTEM_TABLE*); }")
    else()
        set(main_declaration "EFI_STATUS ${IMAGE_MAIN}(EFI_HANDLE, EFI_SYSTEM_TABLE*);")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/uefi/runtime/image.cpp.in ${work}_entry.cpp @ONLY)
    if(IMAGE_PACKAGE_LIST)
        # The image loader offers a resource of type HII as the image's package list protocol.
        file(CONFIGURE OUTPUT ${work}.rc CONTENT "1 HII \"${IMAGE_PACKAGE_LIST}\"\n")
        add_custom_command(OUTPUT ${work}_hii.o COMMAND ${WINDRES} --preprocessor=cat ${work}.rc ${work}_hii.o
                           DEPENDS ${work}.rc ${IMAGE_PACKAGE_LIST})
        list(APPEND IMAGE_SOURCES ${work}_hii.o)
    endif()
    set(subsystem 11)
    if(IMAGE_APPLICATION)
        set(subsystem 10)
    endif()

    # NAME.debug keeps the symbols, for turning a crash address into a function.
    add_executable(${name}_debug ${work}_entry.cpp ${IMAGE_SOURCES})
    set_target_properties(${name}_debug PROPERTIES OUTPUT_NAME ${name} SUFFIX .debug
                          RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    use_project_options(${name}_debug)
    target_compile_options(${name}_debug PRIVATE ${PRODUCT_OPTIONS})
    target_link_options(${name}_debug PRIVATE -nostdlib -static -shared -e Entry
                        LINKER:--subsystem,${subsystem},--gc-sections,--exclude-all-symbols,--no-insert-timestamp
                        LINKER:--image-base,0x10000000,--disable-auto-import)
    target_link_libraries(${name}_debug PRIVATE ${IMAGE_LAYERS} uefi runtime -l:libstdc++.a mingwex gcc)
    add_custom_command(OUTPUT ${image}
                       COMMAND ${PYTHON} ${TOOLS}/finish_image.py $<TARGET_FILE:${name}_debug> ${image}
                       DEPENDS ${name}_debug ${TOOLS}/finish_image.py)
endfunction()

# add_volume_file(raw|application|driver GUID FILE TARGET): a file of the driver's volume, which TARGET makes.
function(add_volume_file kind guid file target)
    set_property(GLOBAL APPEND PROPERTY VOLUME_ARGUMENTS --file ${kind} ${guid} ${file})
    set_property(GLOBAL APPEND PROPERTY VOLUME_INPUTS ${file} ${target})
endfunction()

# add_driver_section(GUID FILE TARGET): a freeform section of the driver's own file, with that subtype GUID.
function(add_driver_section guid file target)
    set_property(GLOBAL APPEND PROPERTY VOLUME_ARGUMENTS --section ${guid} ${file})
    set_property(GLOBAL APPEND PROPERTY VOLUME_INPUTS ${file} ${target})
endfunction()

# add_volume(NAME FLASH): NAME.fv, holding the driver NAME.efi, the flash driver FLASH.efi and everything added above,
# made by the target NAME_fv. The drivers come first: a flash goes from the volume's last sector to its first, so a cut
# leaves them whole longest.
function(add_volume name flash)
    get_property(arguments GLOBAL PROPERTY VOLUME_ARGUMENTS)
    get_property(inputs GLOBAL PROPERTY VOLUME_INPUTS)
    set(stem ${PROJECT_BINARY_DIR}/${name})
    add_custom_command(OUTPUT ${stem}.fv
                       COMMAND ${PYTHON} ${TOOLS}/pack_volume.py --output ${stem}.fv
                               --file driver ${BRISK_DRIVER_FILE_GUID} ${stem}.efi
                               --file driver 97AF1D95-203C-42DE-8D6B-D13EB7E5A55A ${PROJECT_BINARY_DIR}/${flash}.efi
                               ${arguments}
                       DEPENDS ${TOOLS}/pack_volume.py ${stem}.efi ${name}_efi ${inputs}
                               ${PROJECT_BINARY_DIR}/${flash}.efi ${flash}_efi)
    add_custom_target(${name}_fv ALL DEPENDS ${stem}.fv)
endfunction()
