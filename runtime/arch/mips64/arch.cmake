# Static code without abicalls: no GOT, and no $gp or $t9 for the entry to
# set up. Not -msym32: the linker places n64 programs at 0x120000000, beyond
# 32-bit symbol addresses, and lets their truncated relocations through
# silently, so it would also need a lower link address than the platform's.
# Nothing is in small data (there is no writable data), so no -G0 is needed.
set(arch_compile_options -mno-abicalls)
set(arch_link_options)
set(arch_elf_machine 8)  # EM_MIPS
# Fixed-size instructions and a delay slot after every branch.
set(arch_stripped_budget 1280)

# The n64 ABI: the stack 16-byte aligned at a call, the return address in $ra.
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^syscall$")
# The kernel's 64-bit entry (SAVE_SOME and RESTORE_SOME of its stackframe.h,
# and scall64-n64.S) gives back $2 to $9, $25, $28 and $31 as saved, and v0
# and a3 carry the result; $1, v1 (a second result, of pipe), $10 to $15 (a6,
# a7, t0 to t3 in n64's names) and $24, hi and lo come back as the kernel's C
# code left them.
set(arch_syscall_changed_registers at v1 a6 a7 t0 t1 t2 t3 t8 hi lo)
