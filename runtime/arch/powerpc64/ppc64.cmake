# Debian's ppc64: big-endian 64-bit PowerPC, the POWER4 instruction set and
# the ELFv1 ABI of Debian's toolchain for it; run under qemu-user as a
# PowerPC 970, a POWER4-class core.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-powerpc64-linux-gnu linux-libc-dev-ppc64-cross)
set(CMAKE_C_COMPILER powerpc64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER powerpc64-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-mcpu=power4")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc64 -cpu 970)
