set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 183)  # EM_AARCH64
set(arch_stripped_budget 1024)
# The ABI's facts: 16 bytes at a call, the return address in x30; svc gives
# back every register but x0, the result. (With SVE the kernel may zero the
# vector registers beyond their low 128 bits; the baseline has no SVE.)
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^svc[[:space:]]+#0x0$")
set(arch_syscall_changed_registers)
