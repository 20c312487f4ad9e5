/* Process entry. The kernel starts the process here with the stack pointer at
   argc, aligned to 16 bytes as the ABI requires at a call; nothing of the
   frame is needed, since the program reads no arguments and no environment.
   Compiled code reaches its constants relative to $gp, which the kernel
   leaves for the program to set: from the address of this code, which is
   where it was linked, in a static executable. main is entered past its own
   load of $gp, which would want main's address in $27: the linker resolves
   the branch to there, as main shares this $gp. */
#include <asm/unistd.h>

    .text
    .globl  _start
    .type   _start, @function
_start:
    br      $29, 1f
1:  ldgp    $29, 0($29)
    mov     $31, $15                /* the outermost frame: debuggers stop here */
    bsr     $26, main               !samegp
    mov     $0, $16
    lda     $0, __NR_exit_group($31) /* exit_group(main's result) */
    callsys
    halt                            /* unreachable: privileged, so it faults */
    .size   _start, . - _start

    .section .note.GNU-stack, "", @progbits
