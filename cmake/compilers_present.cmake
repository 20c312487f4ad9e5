# Runs before project(), that is before CMake looks for any compiler. A build
# whose compiler is not installed stops here, naming the Debian package that
# has it. Were project() to fail on it instead, the cache it leaves would hold
# no compiler's flags and the host's strip, and a later configure, with the
# compiler installed, would go on using them.

# The Debian package of a host compiler, by the name the build gives it.
function(host_compiler_package name result)
    get_filename_component(name "${name}" NAME)
    if(name MATCHES "^clang")
        set(${result} clang PARENT_SCOPE)
    else()
        set(${result} g++ PARENT_SCOPE)
    endif()
endfunction()

function(require_compilers)
    if(CMAKE_TOOLCHAIN_FILE)
        # Read, not applied: project() reads the file again itself.
        include("${CMAKE_TOOLCHAIN_FILE}")
    endif()
    # The toolchain file's compilers, or else the ones the cache names, or
    # else the ones CMake looks for first.
    set(default_C cc)
    set(default_CXX c++)
    foreach(language C CXX)
        set(compiler "${CMAKE_${language}_COMPILER}")
        if(NOT compiler)
            set(compiler ${default_${language}})
        endif()
        unset(found)
        find_program(found NAMES "${compiler}" NO_CACHE)
        if(found)
            continue()
        endif()
        if(HELLO_DEBIAN_PACKAGES)
            list(JOIN HELLO_DEBIAN_PACKAGES ", " packages)
        else()
            host_compiler_package("${compiler}" packages)
        endif()
        message(FATAL_ERROR "The compiler ${compiler} is not installed (Debian packages: ${packages}). "
                            "Install it (scripts/install-packages test does), then configure again.")
    endforeach()
endfunction()

# A build folder that an earlier configure left without a compiler: CMake
# gives every compiler it found release flags, never none.
function(refuse_cache_made_without_compiler)
    if(DEFINED CACHE{CMAKE_CXX_FLAGS_RELEASE} AND "$CACHE{CMAKE_CXX_FLAGS_RELEASE}" STREQUAL "")
        message(FATAL_ERROR "${CMAKE_BINARY_DIR} was configured while its compiler was missing, and "
                            "what CMake cached then is wrong. Configure it anew: add --fresh to the "
                            "cmake command (cmake --preset NAME --fresh, cmake --workflow --preset NAME --fresh).")
    endif()
endfunction()

require_compilers()
refuse_cache_made_without_compiler()
