/* Process entry. The kernel starts the process here with the stack pointer at
   argc, aligned to 16 bytes as the ABI requires at a call; nothing of the
   frame is needed, since the program reads no arguments and no environment.
   Compiled code reaches its constants relative to $gp, which the kernel
   leaves for the program to set: from this code's own address, since the
   executable is static, at the address it was linked for. main is called
   past its own load of $gp, which would need its address in $27. */
#include <asm/unistd.h>

    .text
    .globl  _start
    .type   _start, @function
    .ent    _start
_start:
    .frame  $30, 0, $26
    br      $29, 1f
1:  ldgp    $29, 0($29)
    .prologue 1
    mov     $31, $15                /* the outermost frame: debuggers stop here */
    bsr     $26, main               !samegp
    mov     $0, $16
    lda     $0, __NR_exit_group($31) /* exit_group(main's result) */
    callsys
    halt                            /* unreachable: privileged, so it faults */
    .end    _start
    .size   _start, . - _start

    .section .note.GNU-stack, "", @progbits
