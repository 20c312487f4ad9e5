/* Process entry. The kernel starts the process here with the stack pointer at
   argc, aligned to 16 bytes as the ABI requires; nothing of the frame is
   needed, since the program reads no arguments and no environment. */
#include <asm/unistd.h>

    .text
    .globl  _start
    .type   _start, @function
_start:
    /* The linker may turn accesses near __global_pointer$ into ones relative
       to gp, so gp must hold it before any compiled code runs; the load
       itself must not be so relaxed. */
    .option push
    .option norelax
    lla     gp, __global_pointer$
    .option pop
    li      s0, 0                   /* the outermost frame: debuggers stop here */
    li      ra, 0
    call    main
    li      a7, __NR_exit_group     /* exit_group(main's result) */
    ecall
    unimp                           /* unreachable: faults rather than run on */
    .size   _start, . - _start

    .section .note.GNU-stack, "", @progbits
