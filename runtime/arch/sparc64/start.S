/* Process entry, 64-bit SPARC. The stack pointer, like every frame pointer,
   is biased: the stack's true address is %sp + 2047, and the ABI wants that
   aligned to 16 bytes. The kernel starts the process with the 128 bytes
   where its register window is saved above that address, and argc above
   them; nothing of the frame is needed, since the program reads no arguments
   and no environment. main gets a frame of the ABI's minimum size below: its
   caller's register window save area, and the six words where main may store
   the arguments it was passed in registers. */
#include <asm/unistd.h>

#define STACK_BIAS 2047
#define MINIMUM_FRAME 176

    .text
    .globl  _start
    .type   _start, #function
_start:
    clr     %fp                     /* the outermost frame: debuggers stop here */
    add     %sp, STACK_BIAS - MINIMUM_FRAME, %g1
    and     %g1, -16, %g1           /* the ABI's alignment at a call */
    call    main
    sub     %g1, STACK_BIAS, %sp    /* (delay slot) biased again */
    mov     __NR_exit_group, %g1    /* exit_group(main's result) */
    ta      0x6d
    illtrap 0                       /* unreachable: faults rather than run on */
    .size   _start, . - _start

    .section .note.GNU-stack, "", @progbits
