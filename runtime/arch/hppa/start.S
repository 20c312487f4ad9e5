/* Process entry, 32-bit PA-RISC, whose stack grows upward: the stack pointer
   points just past the frames in use, aligned to 64 bytes at a call, and the
   caller's frame ends in 48 bytes for its callee's use, the frame marker
   (where the callee saves rp) and the words of its four register arguments.
   The kernel starts the process with sp just past argc, argv, the
   environment and the auxiliary vector, rounded up to 64 bytes, and leaves
   that frame for the program to make: here 64 bytes, the smallest that keeps
   the alignment. Nothing of what lies below is needed, since the program
   reads no arguments and no environment. Compiled code reaches its data
   relative to dp, which must hold $global$. */
#include <asm/unistd.h>

    .level  1.1
    .text
    .globl  _start
    .type   _start, @function
_start:
    ldil    L%$global$, %dp
    ldo     R%$global$(%dp), %dp
    ldo     64(%sp), %sp            /* main's frame marker and argument words */
    bl      main, %rp
    copy    %r0, %r3                /* (delay slot) the outermost frame: debuggers stop here */
    copy    %ret0, %r26
    ble     0x100(%sr2, %r0)        /* exit_group(main's result) */
    ldi     __NR_exit_group, %r20   /* (delay slot) the number */
    break   0, 0                    /* unreachable: faults rather than run on */
    .size   _start, . - _start

    .section .note.GNU-stack, "", @progbits
