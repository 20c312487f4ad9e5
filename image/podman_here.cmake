# Stops the image's build at once, before any platform's program is built,
# where podman cannot build it: without its tools, as root where it cannot
# unpack a layer, or as a user where podman cannot run rootless (no user
# namespaces, say), with the command to use.
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DSTORE_DIR=... -P podman_here.cmake
cmake_minimum_required(VERSION 3.25)
foreach(tool podman buildah jq)
    find_program(${tool}_found ${tool})
    if(NOT ${tool}_found)
        message(FATAL_ERROR "building the image needs ${tool} (Debian package ${tool})")
    endif()
endforeach()
# Its SBOM and provenance: the CycloneDX library runs in node, installed by
# npm; in-toto records the build; securesystemslib signs the provenance.
foreach(tool_package node=nodejs npm=npm in-toto-run=in-toto in-toto-keygen=in-toto)
    string(REPLACE "=" ";" tool_package "${tool_package}")
    list(GET tool_package 0 tool)
    list(GET tool_package 1 package)
    find_program(${tool}_found ${tool})
    if(NOT ${tool}_found)
        message(FATAL_ERROR "the image's SBOM and provenance need ${tool} (Debian package ${package})")
    endif()
endforeach()
execute_process(COMMAND /usr/bin/python3 -c "import securesystemslib" RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
if(missing)
    message(FATAL_ERROR "the image's provenance needs Debian's python3 with securesystemslib (Debian package python3-securesystemslib)")
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
    # As root, podman's store unpacks each layer in a mount namespace of its
    # own whose mounts it makes private, as unshare does: neither can in a
    # container without CAP_SYS_ADMIN, nor in a chroot whose root is no mount
    # point.
    execute_process(COMMAND unshare --mount true OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE failed)
    if(failed)
        string(STRIP "${errors}" errors)
        message(FATAL_ERROR "podman cannot unpack the image's layers here, in a mount namespace of its own:\n"
                            "  ${errors}\n"
                            "In a chroot, make its root a mount point first: mount --bind ROOT ROOT")
    endif()
    return()
endif()
# Rootless podman maps the user to root in a user namespace of its own: the
# kernel must allow one, and newuidmap (Debian package uidmap) fill it.
execute_process(COMMAND bash "${SOURCE_DIR}/image/store.sh" "${STORE_DIR}" podman unshare true
                OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE failed)
execute_process(COMMAND bash "${SOURCE_DIR}/image/store.sh" "${STORE_DIR}" remove)
if(failed)
    string(REGEX MATCHALL "[^\n]*(Error|error|denied|not permitted)[^\n]*" why "${errors}")
    list(JOIN why "\n  " why)
    file(RELATIVE_PATH build "${SOURCE_DIR}" "${BUILD_DIR}")
    message(FATAL_ERROR "podman cannot build the image without root here:\n  ${why}\n"
                        "Build it as root, which gives every file it writes under build/ back to you:\n"
                        "  sudo cmake --build ${build} --target image")
endif()
