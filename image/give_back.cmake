# Run as root (with sudo, say) in a build folder of another user's, the
# image's build writes files there that would then be root's, and that user
# could no longer configure or build in them. give_back(FOLDER...) gives every
# file of root's in those folders to the owner of BUILD_DIR, the build that
# runs the image's build; as that owner or where it is root, it does nothing.
function(give_back)
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND stat -c %u:%g "${BUILD_DIR}" OUTPUT_VARIABLE owner
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT uid STREQUAL "0" OR owner MATCHES "^0:")
        return()
    endif()
    foreach(folder IN LISTS ARGN)
        if(EXISTS "${folder}")
            execute_process(COMMAND chown -R --from=0 "${owner}" "${folder}" COMMAND_ERROR_IS_FATAL ANY)
        endif()
    endforeach()
endfunction()
