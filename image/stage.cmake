# Builds the program for one platform of the image through that platform's
# preset and strips it into the platform's folder of the stage, with the
# command that runs it there (empty where it runs natively).
#   cmake -DPRESET=arm64 -DSOURCE_DIR=... -DBUILD_DIR=... -DBUILT_PROGRAM=...
#         -DSTAGE_DIR=... -P stage.cmake
# BUILD_DIR and BUILT_PROGRAM are the build that runs this script and its
# program: that preset is not built again from inside its own build.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/give_back.cmake")

set(preset_build "${SOURCE_DIR}/build/${PRESET}")
file(REAL_PATH "${BUILD_DIR}" running_build)
if(EXISTS "${preset_build}")
    file(REAL_PATH "${preset_build}" preset_build)
endif()

# A preset's build is a build of its own, not a part of the one running this.
unset(ENV{MAKEFLAGS})
unset(ENV{MFLAGS})
unset(ENV{MAKELEVEL})

if(preset_build STREQUAL running_build)
    set(program "${BUILT_PROGRAM}")
else()
    # Afresh: a cache from before the cross compiler was installed would keep
    # what CMake found without it, the host's strip among them.
    execute_process(COMMAND "${CMAKE_COMMAND}" --preset "${PRESET}" --fresh
                    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_QUIET RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "the image's ${PRESET} platform: configuring preset ${PRESET} failed")
    endif()
    # Only the program: a cross build's other targets include host tests.
    execute_process(COMMAND "${CMAKE_COMMAND}" --build --preset "${PRESET}" --target hello
                    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_QUIET RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "the image's ${PRESET} platform: building preset ${PRESET} failed")
    endif()
    set(program "${preset_build}/hello")
endif()

load_cache("${preset_build}" READ_WITH_PREFIX platform_ CMAKE_STRIP CMAKE_TOOLCHAIN_FILE)
if(NOT platform_CMAKE_STRIP)
    message(FATAL_ERROR "the build of preset ${PRESET} knows no strip")
endif()
# A cross build's emulator is set by its toolchain file, not cached.
function(emulator_of toolchain)
    if(toolchain)
        include("${toolchain}")
    endif()
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
    set(emulator "${emulator}" PARENT_SCOPE)
endfunction()
emulator_of("${platform_CMAKE_TOOLCHAIN_FILE}")

file(MAKE_DIRECTORY "${STAGE_DIR}/${PRESET}")
execute_process(COMMAND "${platform_CMAKE_STRIP}" -o "${STAGE_DIR}/${PRESET}/hello" "${program}"
                COMMAND_ERROR_IS_FATAL ANY)
file(WRITE "${STAGE_DIR}/${PRESET}.emulator" "${emulator}\n")
give_back("${preset_build}" "${STAGE_DIR}")
