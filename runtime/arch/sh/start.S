/* Process entry. The kernel starts the process here with r15, the stack
   pointer, at argc, aligned to 16 bytes, more than the 4 that the ABI
   requires at a call; nothing of the frame is needed, since the program reads
   no arguments and no environment. main's address and the call number, too
   large for immediates, are loaded from literals after the code. */
#include <asm/unistd.h>

    .text
    .globl  _start
    .type   _start, @function
_start:
    mov.l   .Lmain, r1
    jsr     @r1
    mov     #0, r14                 /* (delay slot) the outermost frame: debuggers stop here */
    mov     r0, r4
    mov.w   .Lexit_group, r3        /* exit_group(main's result) */
    trapa   #0x1f
    or      r0, r0                  /* the SH-4's four quiet cycles after trapa */
    or      r0, r0
    or      r0, r0
    or      r0, r0
    or      r0, r0
    sleep                           /* unreachable: privileged, so it faults rather than run on */
    .balign 4
.Lmain:
    .long   main
.Lexit_group:
    .short  __NR_exit_group
    .size   _start, . - _start

    .section .note.GNU-stack, "", @progbits
