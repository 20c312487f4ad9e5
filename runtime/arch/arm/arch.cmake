# r7 carries the system-call number but is Thumb code's frame pointer: keep
# no frame pointer, which -Os already implies, whatever else is asked for.
set(arch_compile_options -fomit-frame-pointer)
set(arch_link_options)
set(arch_elf_machine 40)  # EM_ARM
set(arch_stripped_budget 1024)
# The ABI's facts: AAPCS wants 8 bytes at a public interface, the return
# address in lr; svc gives back every register but r0, the result, and the
# flags. objdump shows the ARM instruction's operand as 0x00000000, the
# Thumb one's as 0.
set(arch_stack_alignment 8)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^svc[[:space:]]+(0|0x0+)$")
set(arch_syscall_changed_registers)
