# Debian's sparc64: 64-bit SPARC V9, big-endian, with no VIS; run under
# qemu-user as an UltraSPARC IIi. qemu lists its SPARC models with blanks in
# their names ("TI UltraSparc IIi") and takes dashes in their place, as here:
# the emulator's command reaches the tests as one text split at blanks.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR sparc64)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-sparc64-linux-gnu linux-libc-dev-sparc64-cross)
set(CMAKE_C_COMPILER sparc64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER sparc64-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-m64 -mcpu=v9")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-sparc64 -cpu TI-UltraSparc-IIi)
