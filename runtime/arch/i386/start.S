/* Process entry. The kernel starts the process here with the stack pointer at
   argc; nothing of the frame is needed, since the program reads no arguments
   and no environment. */
#include <asm/unistd.h>

    .text
    .globl  _start
    .type   _start, @function
_start:
    xor     %ebp, %ebp              /* the outermost frame: debuggers stop here */
    and     $-16, %esp              /* the alignment the compiler assumes at a call */
    call    main
    mov     %eax, %ebx
    mov     $__NR_exit_group, %eax  /* exit_group(main's result) */
    int     $0x80
    hlt                             /* unreachable: faults rather than run on */
    .size   _start, . - _start

    .section .note.GNU-stack, "", @progbits
