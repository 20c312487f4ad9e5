# Debian's ppc64el: little-endian POWER8, the oldest processor that Debian
# builds for, with the ELFv2 ABI; run under qemu-user as a POWER8.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-powerpc64le-linux-gnu linux-libc-dev-ppc64el-cross)
set(CMAKE_C_COMPILER powerpc64le-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER powerpc64le-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-mcpu=power8")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-ppc64le -cpu power8)
