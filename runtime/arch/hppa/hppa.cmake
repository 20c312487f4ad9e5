# Debian's hppa: 32-bit PA-RISC 1.1, big-endian; run under qemu-user as its
# one PA-RISC model, a PA-RISC 1.1 processor.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR hppa)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-hppa-linux-gnu linux-libc-dev-hppa-cross)
set(CMAKE_C_COMPILER hppa-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER hppa-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-march=1.1")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-hppa -cpu hppa)
