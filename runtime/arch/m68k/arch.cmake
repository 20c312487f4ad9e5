set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 4)  # EM_68K
set(arch_stripped_budget 1024)
# GCC's 680x0 ABI keeps the stack 2-byte aligned at a call (STACK_BOUNDARY
# and PREFERRED_STACK_BOUNDARY are 16 bits; only ColdFire prefers 32), and
# Debian builds without -malign-int; jsr and bsr push the 4-byte return
# address.
set(arch_stack_alignment 2)
set(arch_entry_stack_offset 4)
set(arch_syscall_instruction "^trap[[:space:]]+#0$")
# The kernel reloads d1-d5 and a0-a2 from the frame it saved on entry; its C
# code preserves d6, d7 and a3-a6; rte restores the status register.
set(arch_syscall_changed_registers)
