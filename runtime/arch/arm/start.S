/* Process entry. The kernel starts the process here with the stack pointer at
   argc; nothing of the frame is needed, since the program reads no arguments
   and no environment. The same text assembles to ARM code (armel) and to
   Thumb-2 code (armhf): unified syntax, and only instructions that ARMv5TE's
   ARM state and Thumb-2 both have. */
#include <asm/unistd.h>

    .syntax unified
#ifdef __thumb__
    .thumb                          /* the compiler's state; gas starts in ARM */
#endif
    .text
    .globl  _start
    .type   _start, %function
_start:
    movs    r0, #0
    mov     fp, r0                  /* the outermost frame, in ARM state's */
    mov     r7, r0                  /* and in Thumb's frame pointer */
    mov     lr, r0
    mov     r0, sp                  /* the ABI's 8-byte alignment at a call; */
    bic     r0, r0, #7              /* Thumb cannot do this to sp directly */
    mov     sp, r0
    bl      main
    movs    r7, #__NR_exit_group    /* exit_group(main's result) */
    svc     #0
    udf     #0                      /* unreachable: faults rather than run on */
    .size   _start, . - _start

    .section .note.GNU-stack, "", %progbits
