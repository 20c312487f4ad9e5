# Builds the host's test suite in HOST_BUILD from preset PRESET. Builds for
# several processors share it, so it is built under a lock.
file(MAKE_DIRECTORY ${HOST_BUILD})
file(LOCK ${HOST_BUILD} DIRECTORY GUARD PROCESS TIMEOUT 900)
# A build of its own, with its preset's parallelism, not a part of the make
# that runs this.
unset(ENV{MAKEFLAGS})
unset(ENV{MFLAGS})
unset(ENV{MAKELEVEL})
if(NOT EXISTS ${HOST_BUILD}/CMakeCache.txt)
    execute_process(COMMAND ${CMAKE_COMMAND} --preset ${PRESET} WORKING_DIRECTORY ${SOURCE_DIR}
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset ${PRESET} --target hello_test
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
