# Debian's mips: MIPS32 Release 2, big-endian, the o32 ABI; run under
# qemu-user as a 24Kf, a core of that release with a floating-point unit.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-mips-linux-gnu linux-libc-dev-mips-cross)
set(CMAKE_C_COMPILER mips-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER mips-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-march=mips32r2 -mabi=32")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mips -cpu 24Kf)
