/* The limit for this job: one write of the line, then exit, and nothing else. */

    .text
    .globl  _start
_start:
    mov     $1, %eax                /* write(1, line, 14) */
    mov     $1, %edi
    lea     line(%rip), %rsi
    mov     $14, %edx
    syscall
    mov     $231, %eax              /* exit_group(0) */
    xor     %edi, %edi
    syscall

    .section .rodata
line:
    .ascii  "Hello, World!\n"

    .section .note.GNU-stack, "", @progbits
