# Debian's armel: ARMv5TE with soft float, code in ARM state, run under
# qemu-user as an ARM926, a core of that architecture.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-arm-linux-gnueabi linux-libc-dev-armel-cross)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-march=armv5te -mfloat-abi=soft -marm")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -cpu arm926)
