/* Process entry. The kernel starts the process here with the stack pointer at
   argc, aligned to 16 bytes, more than the 2 that the ABI requires at a call;
   nothing of the frame is needed, since the program reads no arguments and no
   environment. The code is not position independent, so no register is set
   up for a GOT. */
#include <asm/unistd.h>

    .text
    .globl  _start
    .type   _start, @function
_start:
    suba.l  %a6, %a6                    /* the outermost frame: debuggers stop here */
    bsr.w   main
    move.l  %d0, %d1
    move.l  #__NR_exit_group, %d0       /* exit_group(main's result) */
    trap    #0
    illegal                             /* unreachable: faults rather than run on */
    .size   _start, . - _start

    .section .note.GNU-stack, "", @progbits
