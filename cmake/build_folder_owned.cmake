# Runs before project(). A build folder that a run as root (with sudo, say)
# wrote into holds files that their user can no longer change, and every step
# that writes one of them fails, CMake's checks under names that hide why.
# Refuse such a folder at once, with the command that gives it back.
function(refuse_files_of_another_user)
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(uid STREQUAL "0" OR NOT EXISTS "${CMAKE_BINARY_DIR}")
        return()
    endif()
    execute_process(COMMAND find "${CMAKE_BINARY_DIR}" ! -user "${uid}" -print -quit
                    OUTPUT_VARIABLE foreign OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT foreign)
        return()
    endif()
    execute_process(COMMAND stat -c %U "${foreign}" OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND id -un OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
    message(FATAL_ERROR "The build folder ${CMAKE_BINARY_DIR} holds files of ${owner}, not ${user} "
                        "(${foreign}, and maybe more), which a run as ${owner} left and this configure "
                        "cannot change. Give them back, then configure again:\n"
                        "  sudo chown -R ${user}: ${CMAKE_BINARY_DIR}")
endfunction()

refuse_files_of_another_user()
