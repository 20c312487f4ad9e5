# Debian's riscv64: the RV64GC baseline with the LP64D calling convention, run
# under qemu-user as a SiFive U54, an RV64GC core.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-riscv64-linux-gnu linux-libc-dev-riscv64-cross)
set(CMAKE_C_COMPILER riscv64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER riscv64-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-march=rv64gc -mabi=lp64d")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-riscv64 -cpu sifive-u54)
