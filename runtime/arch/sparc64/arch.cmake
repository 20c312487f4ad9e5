set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 43)  # EM_SPARCV9
set(arch_stripped_budget 1024)
# Facts of the 64-bit SPARC ABI and of the kernel's system-call entry.
set(arch_stack_alignment 16)
# The stack bias: a call leaves the stack pointer as it is, and the stack's
# true address is the stack pointer plus 2047.
set(arch_entry_stack_offset 2047)
set(arch_syscall_instruction "^ta[[:space:]]+0x6d$")
# The kernel keeps a failed call's first argument in g6 when a signal is
# pending, to restart the call with, and restarts a call with g1 set to
# restart_syscall; o0 and the carry flag are the result.
set(arch_syscall_changed_registers g1 g6)
