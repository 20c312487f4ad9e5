set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 243)  # EM_RISCV
set(arch_stripped_budget 1024)
# The ABI's facts: the psABI wants 16 bytes at a call, the return address in
# ra; ecall gives back every register but a0, the result.
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^ecall$")
set(arch_syscall_changed_registers)
