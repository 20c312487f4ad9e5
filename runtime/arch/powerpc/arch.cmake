# Nothing in small data: the ABI reaches .sdata through r13, which the entry
# would then have to set, and the program has no data to put there anyway.
# No traceback tables after each function: nothing here unwinds. No
# .gnu.attributes section, the floating-point ABI of code that has none.
set(arch_compile_options -msdata=none -mtraceback=no -mno-gnu-attribute)
set(arch_link_options)
set(arch_elf_machine 20)  # EM_PPC
# The sleep and the wait for a full output take it over a kilobyte.
set(arch_stripped_budget 1280)
set(arch_writable_section)
# The System V ABI's 16-byte aligned stack pointer at a call, and the return
# address in LR. The kernel's sc keeps what the System V calling sequence
# keeps, and reloads CR and LR from what it saved on entry, setting only
# cr0's summary overflow bit: the convention it documents for 64-bit
# processes (Documentation/powerpc/syscall64-abi.rst). So r0, r4 to r12, ctr
# and xer may come back changed; r3 and cr0 carry the result and its error
# flag.
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^sc$")
set(arch_syscall_changed_registers r0 r4 r5 r6 r7 r8 r9 r10 r11 r12 ctr xer)
