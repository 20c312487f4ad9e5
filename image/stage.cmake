# Builds the program for one platform of the image through that platform's
# preset, in a build folder of the image's own, and strips it into the
# platform's folder of the stage, with the command that runs it there (empty
# where it runs natively).
#   cmake -DPRESET=arm64 -DSOURCE_DIR=... -DPROGRAMS_DIR=... -DBUILD_DIR=...
#         -DSTAGE_DIR=... -P stage.cmake
# The program is built in PROGRAMS_DIR/PRESET, not in the preset's own
# build/PRESET: that one is the user's, with the user's flags, and may be
# building at the same time. BUILD_DIR is the build that runs this script.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/give_back.cmake")

set(program_build "${PROGRAMS_DIR}/${PRESET}")
# The image is the same whoever builds it, wherever: its programs take the
# project's flags alone, none of the builder's environment (CFLAGS, CXXFLAGS,
# LDFLAGS, a packager's DEB_BUILD_MAINT_OPTIONS, GCC's CPATH, CMake's
# CMAKE_TOOLCHAIN_FILE, a parent build's MAKEFLAGS), as sudo drops it. Only
# PATH, to find the tools, and where temporary files go.
set(clean_environment env -i "PATH=$ENV{PATH}")
if(DEFINED ENV{TMPDIR})
    list(APPEND clean_environment "TMPDIR=$ENV{TMPDIR}")
endif()

# Afresh: a cache from before the cross compiler was installed would keep
# what CMake found without it, the host's strip among them.
execute_process(COMMAND ${clean_environment} "${CMAKE_COMMAND}" --preset "${PRESET}" --fresh -B "${program_build}"
                        --no-warn-unused-cli
                        -DHELLO_TESTS=OFF -DHELLO_BENCH=OFF -DHELLO_IMAGE=OFF
                WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the image's ${PRESET} platform: configuring preset ${PRESET} failed")
endif()
execute_process(COMMAND ${clean_environment} "${CMAKE_COMMAND}" --build "${program_build}" --target hello
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the image's ${PRESET} platform: building preset ${PRESET} failed")
endif()

load_cache("${program_build}" READ_WITH_PREFIX platform_ CMAKE_STRIP CMAKE_TOOLCHAIN_FILE)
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
execute_process(COMMAND "${platform_CMAKE_STRIP}" -o "${STAGE_DIR}/${PRESET}/hello" "${program_build}/hello"
                COMMAND_ERROR_IS_FATAL ANY)
file(WRITE "${STAGE_DIR}/${PRESET}.emulator" "${emulator}\n")
give_back("${program_build}" "${STAGE_DIR}")
