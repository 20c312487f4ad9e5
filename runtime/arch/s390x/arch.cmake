set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 22)  # EM_S390
set(arch_stripped_budget 1024)
# The ABI's facts: the s390x ELF ABI wants 8 bytes at a call, the return
# address in r14; svc gives back every register but r2, the result, and the
# condition code.
set(arch_stack_alignment 8)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^svc[[:space:]]+0$")
set(arch_syscall_changed_registers)
