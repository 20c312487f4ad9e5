# Debian's i386: the i686 baseline, run under qemu-user as a Pentium II, which
# has MMX but no SSE.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-i686-linux-gnu linux-libc-dev-i386-cross)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-march=i686 -mtune=generic")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386 -cpu pentium2)
