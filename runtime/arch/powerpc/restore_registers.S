/* The routines that GCC's -Os code branches to at the end of a function
   instead of restoring the registers it saved itself: _restgpr_N_x reloads
   rN to r31 from below the top of the frame, which r11 points to (the
   caller's stack pointer), then LR from the caller's LR save word, and
   returns from the function with r1 at r11. Each entry falls through to the
   next. GCC keeps them in libgcc, which this program does not link (it would
   bring unwind tables along); the 64-bit linker makes its own. Included by
   start.S, in a section of their own that the linker drops when no code
   uses it. */

.macro restgpr_x first
    .globl  _restgpr_\first\()_x
    .type   _restgpr_\first\()_x, @function
_restgpr_\first\()_x:
    .if \first == 31
    lwz     0, 4(11)
    .endif
    lwz     \first, -4 * (32 - \first)(11)
.endm

    .section .text.restgpr_x, "ax", @progbits
    .irp    n, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31
    restgpr_x \n
    .endr
    mtlr    0
    mr      1, 11
    blr
    .irp    n, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31
    .size   _restgpr_\n\()_x, . - _restgpr_\n\()_x
    .endr
