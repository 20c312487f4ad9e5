/* Process entry, System V ABI for 32-bit PowerPC. The kernel starts the
   process here with r1 at argc, aligned to 16 bytes. main gets a frame of
   the ABI's minimum size, 16 bytes, whose back chain word is 0, the
   outermost frame, and whose next word is where main saves its return
   address. Neither r2, the thread pointer, nor r13, the small data base, is
   set: the program has no thread-local or small data. */
#include <asm/unistd.h>

    .text
    .globl  _start
    .type   _start, @function
_start:
    clrrwi  1, 1, 4                 /* the ABI's alignment at a call */
    li      0, 0
    stwu    0, -16(1)               /* back chain 0: the outermost frame */
    bl      main
    li      0, __NR_exit_group      /* exit_group(main's result) */
    sc
    trap                            /* unreachable: faults rather than run on */
    .size   _start, . - _start

#include "restore_registers.S"

    .section .note.GNU-stack, "", @progbits
