# Debian's alpha: the EV4 (21064), the first Alpha, without the byte and word
# loads and stores that the EV56 added; run under qemu-user as an EV4, which
# refuses them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR alpha)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-alpha-linux-gnu linux-libc-dev-alpha-cross)
set(CMAKE_C_COMPILER alpha-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER alpha-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-mcpu=ev4")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-alpha -cpu ev4-alpha-cpu)
