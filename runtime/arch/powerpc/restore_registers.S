/* The routines that GCC's -Os code branches to at the end of a function
   instead of restoring the registers it saved itself: _restgpr_N_x reloads
   rN to r31 from the top of the frame, which r11 points to (the caller's
   stack pointer), then LR from that frame's LR save word, and returns from
   the function with r1 at r11. GCC keeps them in libgcc, which this program
   does not link (it would also bring unwind tables along); the 64-bit linker
   makes its own. Each entry falls through to the next. Included by start.S,
   in a section of their own that the linker drops when no code uses it. */

    .section .text.restgpr_x, "ax", @progbits
    .balign 4
    .globl  _restgpr_14_x
    .type   _restgpr_14_x, @function
_restgpr_14_x:
    lwz     14, -72(11)
    .globl  _restgpr_15_x
    .type   _restgpr_15_x, @function
_restgpr_15_x:
    lwz     15, -68(11)
    .globl  _restgpr_16_x
    .type   _restgpr_16_x, @function
_restgpr_16_x:
    lwz     16, -64(11)
    .globl  _restgpr_17_x
    .type   _restgpr_17_x, @function
_restgpr_17_x:
    lwz     17, -60(11)
    .globl  _restgpr_18_x
    .type   _restgpr_18_x, @function
_restgpr_18_x:
    lwz     18, -56(11)
    .globl  _restgpr_19_x
    .type   _restgpr_19_x, @function
_restgpr_19_x:
    lwz     19, -52(11)
    .globl  _restgpr_20_x
    .type   _restgpr_20_x, @function
_restgpr_20_x:
    lwz     20, -48(11)
    .globl  _restgpr_21_x
    .type   _restgpr_21_x, @function
_restgpr_21_x:
    lwz     21, -44(11)
    .globl  _restgpr_22_x
    .type   _restgpr_22_x, @function
_restgpr_22_x:
    lwz     22, -40(11)
    .globl  _restgpr_23_x
    .type   _restgpr_23_x, @function
_restgpr_23_x:
    lwz     23, -36(11)
    .globl  _restgpr_24_x
    .type   _restgpr_24_x, @function
_restgpr_24_x:
    lwz     24, -32(11)
    .globl  _restgpr_25_x
    .type   _restgpr_25_x, @function
_restgpr_25_x:
    lwz     25, -28(11)
    .globl  _restgpr_26_x
    .type   _restgpr_26_x, @function
_restgpr_26_x:
    lwz     26, -24(11)
    .globl  _restgpr_27_x
    .type   _restgpr_27_x, @function
_restgpr_27_x:
    lwz     27, -20(11)
    .globl  _restgpr_28_x
    .type   _restgpr_28_x, @function
_restgpr_28_x:
    lwz     28, -16(11)
    .globl  _restgpr_29_x
    .type   _restgpr_29_x, @function
_restgpr_29_x:
    lwz     29, -12(11)
    .globl  _restgpr_30_x
    .type   _restgpr_30_x, @function
_restgpr_30_x:
    lwz     30, -8(11)
    .globl  _restgpr_31_x
    .type   _restgpr_31_x, @function
_restgpr_31_x:
    lwz     0, 4(11)
    lwz     31, -4(11)
    mtlr    0
    mr      1, 11
    blr
    .size   _restgpr_14_x, . - _restgpr_14_x
    .size   _restgpr_15_x, . - _restgpr_15_x
    .size   _restgpr_16_x, . - _restgpr_16_x
    .size   _restgpr_17_x, . - _restgpr_17_x
    .size   _restgpr_18_x, . - _restgpr_18_x
    .size   _restgpr_19_x, . - _restgpr_19_x
    .size   _restgpr_20_x, . - _restgpr_20_x
    .size   _restgpr_21_x, . - _restgpr_21_x
    .size   _restgpr_22_x, . - _restgpr_22_x
    .size   _restgpr_23_x, . - _restgpr_23_x
    .size   _restgpr_24_x, . - _restgpr_24_x
    .size   _restgpr_25_x, . - _restgpr_25_x
    .size   _restgpr_26_x, . - _restgpr_26_x
    .size   _restgpr_27_x, . - _restgpr_27_x
    .size   _restgpr_28_x, . - _restgpr_28_x
    .size   _restgpr_29_x, . - _restgpr_29_x
    .size   _restgpr_30_x, . - _restgpr_30_x
    .size   _restgpr_31_x, . - _restgpr_31_x
