# Writes the bill of materials and the provenance of the image archive beside
# it: the SBOM with the CycloneDX library, the provenance from the in-toto
# link that in-toto-run recorded for the archive's build, signed with the key
# that signed the link. Both name the source commit and the Debian packages of
# the tools that built the programs and the image.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DARCHIVE=... -DSBOM=... -DPROVENANCE=...
#         -DPUBLIC_KEY=... -DLINK_DIR=... -DKEY=... -DNODE_MODULES=... -DWORK_DIR=...
#         -DPROGRAM_BUILDS=... -P attest.cmake
# PROGRAM_BUILDS holds the build folder of each platform's program, named
# after its preset.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/platforms.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/give_back.cmake")

# The commit of the sources, where they are a git checkout of their own; a
# tree without one (a source archive) names none, and says so.
set(commit "")
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --show-toplevel
                OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE no_git)
if(NOT no_git)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" sources)
    if(top STREQUAL sources)
        execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --verify HEAD
                        OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
endif()
if(NOT commit)
    message(STATUS "The sources are no git checkout: the SBOM and provenance name no source commit")
endif()

# The programs that built each platform's program, as its build recorded
# them, and the image's own tools.
function(tools_of build)
    file(GLOB compilers "${build}/CMakeFiles/*/CMakeCXXCompiler.cmake" "${build}/CMakeFiles/*/CMakeCCompiler.cmake")
    if(NOT compilers)
        message(FATAL_ERROR "${build} records no compiler")
    endif()
    foreach(compiler IN LISTS compilers)
        include("${compiler}")
    endforeach()
    load_cache("${build}" READ_WITH_PREFIX cached_ CMAKE_STRIP)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-prog-name=cc1plus
                    OUTPUT_VARIABLE cc1plus OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(tools ${tools} "${CMAKE_CXX_COMPILER}" "${CMAKE_C_COMPILER}" "${cc1plus}" "${CMAKE_LINKER}"
        "${cached_CMAKE_STRIP}" PARENT_SCOPE)
endfunction()
set(tools)
foreach(row IN LISTS HELLO_IMAGE_PLATFORMS)
    string(REGEX REPLACE "=.*" "" preset "${row}")
    tools_of("${PROGRAM_BUILDS}/${preset}")
endforeach()
find_program(podman podman REQUIRED)
find_program(buildah buildah REQUIRED)
list(APPEND tools "${CMAKE_COMMAND}" "${podman}" "${buildah}")

set(packages)
foreach(tool IN LISTS tools)
    file(REAL_PATH "${tool}" path)
    execute_process(COMMAND dpkg-query -S "${path}" OUTPUT_VARIABLE owner RESULT_VARIABLE unowned ERROR_QUIET)
    if(unowned AND path MATCHES "^/usr(/.*)$")
        # Merged /usr: the package may have installed it under /bin or /lib.
        execute_process(COMMAND dpkg-query -S "${CMAKE_MATCH_1}" OUTPUT_VARIABLE owner RESULT_VARIABLE unowned ERROR_QUIET)
    endif()
    if(unowned)
        message(FATAL_ERROR "no Debian package holds ${path} (${tool}), which built the image")
    endif()
    string(REGEX REPLACE "[:,].*" "" owner "${owner}")
    list(APPEND packages "${owner}")
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)
execute_process(COMMAND dpkg-query -W "-f=\${binary:Package} \${Version} \${Architecture}\n" ${packages}
                OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE ":[^ ]* " " " listed "${listed}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/packages" "${listed}")

# Node's collation follows the locale, and the library sorts with it. Where
# the library could not be installed, no SBOM: none of an earlier build's
# stays beside this archive.
get_filename_component(sbom_modules "${NODE_MODULES}" DIRECTORY)
if(EXISTS "${sbom_modules}/installed")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C.UTF-8 "NODE_PATH=${NODE_MODULES}"
                            node "${SOURCE_DIR}/image/sbom/write.js" "${ARCHIVE}" "${WORK_DIR}/packages" "${SBOM}"
                            ${commit}
                    COMMAND_ERROR_IS_FATAL ANY)
else()
    file(REMOVE "${SBOM}")
endif()

file(GLOB links "${LINK_DIR}/build.*.link")
list(LENGTH links count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "${LINK_DIR} holds ${count} links of the build instead of one")
endif()
# Debian's python3, for which python3-securesystemslib is installed.
execute_process(COMMAND /usr/bin/python3 -B "${SOURCE_DIR}/image/provenance/write.py" ${links} "${KEY}" "${ARCHIVE}"
                        "${WORK_DIR}/packages" "${PROVENANCE}" ${commit}
                COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE "${KEY}.pub" "${PUBLIC_KEY}")
give_back("${BUILD_DIR}")
