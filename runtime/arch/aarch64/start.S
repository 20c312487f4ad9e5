/* Process entry. The kernel starts the process here with the stack pointer at
   argc, aligned to 16 bytes as the ABI requires at every point; nothing of the
   frame is needed, since the program reads no arguments and no environment. */
#include <asm/unistd.h>

    .text
    .globl  _start
    .type   _start, %function
_start:
    mov     x29, #0                 /* the outermost frame: debuggers stop here */
    mov     x30, #0
    bl      main
    mov     x8, #__NR_exit_group    /* exit_group(main's result) */
    svc     #0
    brk     #0                      /* unreachable: faults rather than run on */
    .size   _start, . - _start

    .section .note.GNU-stack, "", %progbits
