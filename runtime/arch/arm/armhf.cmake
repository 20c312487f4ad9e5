# Debian's armhf: ARMv7-A with VFPv3-D16 and the hard-float calling
# convention, code in Thumb-2, run under qemu-user as a Cortex-A8, the first
# core of that profile.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-arm-linux-gnueabihf linux-libc-dev-armhf-cross)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -mfloat-abi=hard -mthumb")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu cortex-a8)
