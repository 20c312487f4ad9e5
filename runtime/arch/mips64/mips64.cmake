# Debian's mips64: MIPS64 Release 2, big-endian, the n64 ABI; run under
# qemu-user as the generic core of that release.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips64)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-mips64-linux-gnuabi64 linux-libc-dev-mips64-cross)
set(CMAKE_C_COMPILER mips64-linux-gnuabi64-gcc)
set(CMAKE_CXX_COMPILER mips64-linux-gnuabi64-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-march=mips64r2 -mabi=64")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-mips64 -cpu MIPS64R2-generic)
