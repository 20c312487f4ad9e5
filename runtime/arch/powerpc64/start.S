/* Process entry, ELFv2. The kernel starts the process here with r1 at argc,
   aligned to 16 bytes, and leaves r2, the TOC pointer through which compiled
   code reaches its constants, for the program to set. The executable is
   static, at the address it was linked for, so .TOC. is loaded as an absolute
   address. main then gets a frame of the ABI's minimum size: back chain, CR,
   LR and TOC save words, the last two for main to store into. */
#include <asm/unistd.h>

    .abiversion 2
    .text
    .globl  _start
    .type   _start, @function
_start:
    lis     2, .TOC.@ha
    addi    2, 2, .TOC.@l
    clrrdi  1, 1, 4                 /* the ABI's alignment at a call */
    li      0, 0
    stdu    0, -32(1)               /* back chain 0: the outermost frame */
    bl      main
    nop                             /* where the linker would restore r2 */
    li      0, __NR_exit_group      /* exit_group(main's result) */
    sc
    trap                            /* unreachable: faults rather than run on */
    .size   _start, . - _start

    .section .note.GNU-stack, "", @progbits
