set(arch_compile_options -fcf-protection=none)
set(arch_link_options)
set(arch_elf_machine 3)  # EM_386
set(arch_stripped_budget 1024)
# The ABI's facts: the i386 psABI, as GCC assumes it on Linux, wants 16 bytes
# at a call, where the return address is then pushed; int $0x80 gives back
# every register but eax, the result.
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 4)
set(arch_syscall_instruction "^int[[:space:]]+[$]0x80$")
set(arch_syscall_changed_registers)
