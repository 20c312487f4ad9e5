# Toolchain file for a host build made as a Debian package's would be: with
# the flags that dpkg-buildflags gives a package that asks for every
# hardening feature (the stack protector, fortified C library calls, a
# read-only relocation table bound at load time). The program's own flags
# still take precedence where they must (no stack protector without a
# thread pointer for its canary); the harness, the tests and the benchmark
# are built with them as they come.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "dpkg-buildflags is not installed (Debian package dpkg-dev)")
endif()
set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
foreach(variable CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
    execute_process(COMMAND ${DPKG_BUILDFLAGS} --get ${variable}
                    OUTPUT_VARIABLE debian_${variable} OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# CMake has no preprocessor flags of their own: they go with each language's.
set(CMAKE_C_FLAGS_INIT "${debian_CPPFLAGS} ${debian_CFLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${debian_CPPFLAGS} ${debian_CXXFLAGS}")
set(CMAKE_ASM_FLAGS_INIT "${debian_CPPFLAGS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${debian_LDFLAGS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${debian_LDFLAGS}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${debian_LDFLAGS}")
