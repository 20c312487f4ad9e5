# Builds the image of every platform from the Containerfile and the stage
# that stage.cmake filled, joins them in one index, and writes that as an
# OCI archive.
#   cmake -DSOURCE_DIR=... -DSTAGE_DIR=... -DSTORE_DIR=... -DOUTPUT=...
#         -DVERSION=... -DDESCRIPTION=... -DBUILD_DIR=... -P assemble.cmake
# STORE_DIR is a private image store, emptied before and after; BUILD_DIR
# the build whose owner keeps every file written under it.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/platforms.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/give_back.cmake")

function(in_store tool)
    execute_process(COMMAND bash "${SOURCE_DIR}/image/store.sh" "${STORE_DIR}" ${tool} ${ARGN}
                    OUTPUT_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    set(output "${output}" PARENT_SCOPE)
endfunction()

in_store(remove)
set(index "localhost/hello:${VERSION}")
in_store(podman manifest create "${index}")

foreach(row IN LISTS HELLO_IMAGE_PLATFORMS)
    string(REGEX MATCH "^([^=]+)=([^/]+)/([^/]+)/?(.*)$" matched "${row}")
    set(preset "${CMAKE_MATCH_1}")
    set(os "${CMAKE_MATCH_2}")
    set(architecture "${CMAKE_MATCH_3}")
    set(variant "${CMAKE_MATCH_4}")
    set(image "localhost/hello:${preset}")
    set(platform "${os}/${architecture}")
    if(variant)
        string(APPEND platform "/${variant}")
    endif()
    # A fixed time stamp and no history, so that only the program and the
    # Containerfile decide the bytes; no buildah version label either; no
    # cached steps; and no default PATH, which a program run by its absolute
    # name without any environment has no use for.
    in_store(podman build --quiet --pull=never --layers=false
             --platform "${platform}"
             --timestamp 0 --omit-history --identity-label=false --unsetenv PATH
             --build-arg "VERSION=${VERSION}" --build-arg "DESCRIPTION=${DESCRIPTION}"
             --file "${SOURCE_DIR}/Containerfile" "${STAGE_DIR}/${preset}")
    set(built "${output}")
    in_store(buildah inspect --type image --format "{{.OCIv1.Variant}}" "${built}")
    if(output STREQUAL variant)
        in_store(podman tag "${built}" "${image}")
    else()
        # Buildah 1.28 records an arm image built from scratch as v7 whatever
        # variant it was asked for: commit it again with the right one, its
        # one layer squashed so that the recommit adds no empty layer. Taken
        # by its ID, the image it recommits gives no name to the annotation
        # that records it.
        in_store(buildah from --pull=never --name "hello-${preset}" "${built}")
        in_store(buildah config --variant "${variant}" "hello-${preset}")
        in_store(buildah commit --quiet --squash --rm --timestamp 0 --omit-history
                 --identity-label=false "hello-${preset}" "${image}")
    endif()
    set(platform_options --os "${os}" --arch "${architecture}")
    if(variant)
        list(APPEND platform_options --variant "${variant}")
    endif()
    in_store(podman manifest add ${platform_options} "${index}" "containers-storage:${image}")
endforeach()

# The index as an OCI image layout, in the store, to be packed.
set(layout "${STORE_DIR}/layout")
in_store(podman manifest push --quiet --all --format oci "${index}" "oci:${layout}:hello:${VERSION}")
# Docker Engine before 25 loads only the layout with a manifest.json, and
# only one platform from it: amd64's, tagged as podman load tags the index.
execute_process(COMMAND bash "${SOURCE_DIR}/image/docker-manifest.sh" "${layout}"
                        "localhost/hello:${VERSION}" linux/amd64
                COMMAND_ERROR_IS_FATAL ANY)
# Packed by the layout's names and bytes alone, so that the archive is the
# same file from any folder, user, umask and time: entries by name, time 0
# as the image's own, root's, 0644 or 0755, and no pax header that names a
# process or an access time. Written whole or not at all.
file(GLOB entries RELATIVE "${layout}" "${layout}/*")
file(REMOVE "${OUTPUT}.partial")
execute_process(COMMAND tar --create --file "${OUTPUT}.partial" --directory "${layout}"
                        --format=pax --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime
                        --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner --mode=a=rX,u+w
                        --hard-dereference ${entries}
                COMMAND_ERROR_IS_FATAL ANY)
file(RENAME "${OUTPUT}.partial" "${OUTPUT}")
in_store(remove)
give_back("${BUILD_DIR}")
