# Debian's arm64: the ARMv8-A baseline, run under qemu-user as a Cortex-A53,
# the oldest core of that profile.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-aarch64-linux-gnu linux-libc-dev-arm64-cross)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-march=armv8-a")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -cpu cortex-a53)
