set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 42)  # EM_SH
set(arch_stripped_budget 1024)
# GCC's SH ABI aligns the stack to BIGGEST_ALIGNMENT at a call: 4 bytes, 8
# only under -mdalign, which Debian does not use. A call leaves its return
# address in pr, not on the stack.
set(arch_stack_alignment 4)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^trapa[[:space:]]+#31$")  # objdump shows the number in decimal
# The kernel reloads r1-r15, pr, gbr, mach, macl and sr from the frame it
# saved on entry.
set(arch_syscall_changed_registers)
