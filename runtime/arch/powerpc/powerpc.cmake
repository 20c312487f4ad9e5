# Debian's powerpc: 32-bit PowerPC, big-endian, the System V ABI; built for
# the common PowerPC instruction set and run under qemu-user as a PowerPC
# 750 (G3), a core with nothing beyond it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR powerpc)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-powerpc-linux-gnu linux-libc-dev-powerpc-cross)
set(CMAKE_C_COMPILER powerpc-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER powerpc-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-mcpu=powerpc")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc -cpu 750)
