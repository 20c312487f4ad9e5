# Debian's mipsel: MIPS32 Release 2, little-endian, the o32 ABI; run under
# qemu-user as a 24Kf, a core of that release with a floating-point unit.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-mipsel-linux-gnu linux-libc-dev-mipsel-cross)
set(CMAKE_C_COMPILER mipsel-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER mipsel-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-march=mips32r2 -mabi=32")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mipsel -cpu 24Kf)
