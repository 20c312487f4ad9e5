# Debian's sh4: the SH-4, little-endian, with its floating-point unit; run
# under qemu-user as an SH7750R, a core of that family. The compiler hands
# its assembler the SH-4A's instruction set even for -m4; told --isa=sh4, the
# assembler refuses what the SH-4 does not have.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR sh4)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-sh4-linux-gnu linux-libc-dev-sh4-cross)
set(CMAKE_C_COMPILER sh4-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER sh4-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-m4 -ml -Wa,--isa=sh4")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-sh4 -cpu sh7750r)
