# The medium code model reaches the line's constant bytes relative to the TOC
# pointer, with no address stored in a table: the linker then makes no .got,
# and the program has nothing to write at load time. No traceback tables
# after each function, and no unwind entries for the register save and
# restore routines that the linker adds: nothing here unwinds.
set(arch_compile_options -mcmodel=medium -mtraceback=no)
set(arch_link_options LINKER:--no-ld-generated-unwind-info)
set(arch_elf_machine 21)  # EM_PPC64
set(arch_stripped_budget 1024)
# The ABI's facts: ELFv2 wants 16 bytes at a call, the return address in lr.
# The kernel's sc follows the ELF calling sequence's preservation rules,
# except that cr1, cr5 to cr7 and lr are kept (Documentation/powerpc/
# syscall64-abi.rst): so r0 and r4 to r12, ctr and xer may come back changed;
# r3 and cr0 carry the result and its error flag.
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^sc$")
set(arch_syscall_changed_registers r0 r4 r5 r6 r7 r8 r9 r10 r11 r12 ctr xer)
