/* Process entry, for either 64-bit PowerPC ABI. The kernel starts the process
   with r1 at argc, aligned to 16 bytes. main then gets a frame of the ABI's
   minimum size with back chain 0, the outermost frame: its back chain, CR,
   LR and TOC save words, the last two for main to store into, and under
   ELFv1 the eight doublewords where a callee may save its register
   arguments. */
#include <asm/unistd.h>

#if _CALL_ELF == 2
/* ELFv2: the entry point is code, and leaves r2, the TOC pointer through
   which compiled code reaches its constants, for the program to set. The
   executable is static, at the address it was linked for, so .TOC. is loaded
   as an absolute address. */
    .abiversion 2
    .text
    .globl  _start
    .type   _start, @function
_start:
    lis     2, .TOC.@ha
    addi    2, 2, .TOC.@l
#define MINIMUM_FRAME 32
#else
/* ELFv1: the entry point is a function descriptor, the code's address and
   its TOC pointer, from which the kernel sets r2 before the first
   instruction; .TOC.@tocbase is the one TOC of every function here. */
    .section .opd, "aw"
    .balign 8
    .globl  _start
    .type   _start, @function
_start:
    .quad   .L.start, .TOC.@tocbase, 0
    .text
.L.start:
#define MINIMUM_FRAME 112
#endif
    clrrdi  1, 1, 4                 /* the ABI's alignment at a call */
    li      0, 0
    stdu    0, -MINIMUM_FRAME(1)    /* back chain 0: the outermost frame */
    bl      main
    nop                             /* where the linker would restore r2 */
    li      0, __NR_exit_group      /* exit_group(main's result) */
    sc
    trap                            /* unreachable: faults rather than run on */
#if _CALL_ELF == 2
    .size   _start, . - _start
#else
    .size   _start, 24
#endif

    .section .note.GNU-stack, "", @progbits
