/* Process entry. The kernel starts the process here with r15 at argc; nothing
   of that frame is needed, since the program reads no arguments and no
   environment. Below it goes the frame the ABI gives every callee: 160 bytes
   in which main may save the caller's registers, with a zero back chain at
   0(%r15) that marks it the outermost. */
#include <asm/unistd.h>

    .text
    .globl  _start
    .type   _start, @function
_start:
    nill    %r15, 0xfff8            /* the ABI's 8-byte stack alignment */
    aghi    %r15, -160              /* the register save area for main */
    xc      0(8,%r15), 0(%r15)      /* the outermost frame: debuggers stop here */
    brasl   %r14, main
    lghi    %r1, __NR_exit_group    /* exit_group(main's result, in r2) */
    svc     0
    .short  0                       /* unreachable: no instruction has opcode 0, so it faults */
    .size   _start, . - _start

    .section .note.GNU-stack, "", @progbits
