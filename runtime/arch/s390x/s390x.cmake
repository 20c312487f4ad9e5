# Debian's s390x: z/Architecture at the z196 level, the baseline Debian's own
# compiler is configured for. qemu-user lists the z196 but will not start it,
# since its emulation lacks some of that machine's facilities; so the tests
# run on the z196's base model with those facilities turned off. The program
# uses none of them: they are cipher and hash functions, decimal and
# hexadecimal floating point, and the system's own. qemu does not fault every
# newer instruction on this model (vector ones it does), so the baseline is
# held by the assembler, which -march=z196 makes reject them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
# The Debian packages that this build needs: the cross compiler, and the
# kernel's headers for the processor.
set(HELLO_DEBIAN_PACKAGES g++-s390x-linux-gnu linux-libc-dev-s390x-cross)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
foreach(language C CXX ASM)
    set(CMAKE_${language}_FLAGS_INIT "-march=z196")
endforeach()
set(not_emulated
    km-dea km-tdea-128 km-tdea-192 kmc-dea kmc-tdea-128 kmc-tdea-192
    kmac-dea kmac-tdea-128 kmac-tdea-192 kimd-sha-1 klmd-sha-1
    dfp dfphp pfpo hfpm hfpue
    asnlxr cmpsceh csske dateh2 emon nonqks parseh tods)
list(TRANSFORM not_emulated APPEND =off)
list(JOIN not_emulated , model)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -cpu z196-base,${model})
