/* Process entry, at __start, the entry point the MIPS linker expects. The
   kernel starts the process here with the stack pointer at argc, aligned to
   16 bytes (o32 asks for 8 at a call), and every other general register
   zero; nothing of the frame is needed, since the program reads no arguments
   and no environment. An o32 caller reserves 16 bytes at the stack pointer
   where the callee may store its four register arguments: main gets them
   below argc. In this static code model, without abicalls, no $gp or $t9 is
   needed to reach main. */
#include <asm/unistd.h>

    .text
    .globl  __start
    .type   __start, @function
    .set    noreorder
__start:
    addiu   $sp, $sp, -16           /* main's argument save area */
    jal     main
    move    $fp, $zero              /* (delay slot) the outermost frame: debuggers stop here */
    move    $a0, $v0
    li      $v0, __NR_exit_group    /* exit_group(main's result) */
    syscall
    break                           /* unreachable: faults rather than run on */
    .set    reorder
    .size   __start, . - __start

    .section .note.GNU-stack, "", @progbits
