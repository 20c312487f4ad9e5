# Debian's m68k: the 68020 with a 68881 floating-point unit, the oldest
# processor that Linux/m68k runs on and the compiler's default; run under
# qemu-user as a 68020.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR m68k)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-m68k-linux-gnu linux-libc-dev-m68k-cross)
set(CMAKE_C_COMPILER m68k-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER m68k-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-mcpu=68020")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-m68k -cpu m68020)
