# The whole program is compiled at link time, so that the compiler knows
# every function and the line to be the program's own: calls are then
# branches, or gone, with no $gp to reload after them, and the line, which is
# weak where it is defined, is reached relative to $gp and not through an
# address in the .got, which the compiler would use for any weak or external
# symbol. Each function keeps the options it was compiled with; the link
# gets no identification either. Fixed-size instructions would otherwise
# make the same code larger than the budget.
#
# The linker script makes the .got read-only and drops the unwind tables
# that the assembler makes (it says why).
set(arch_compile_options -flto)
set(arch_link_options -flto -fno-ident LINKER:-T,${CMAKE_CURRENT_LIST_DIR}/sections.ld)
set(arch_elf_machine 36902)  # EM_ALPHA
set(arch_stripped_budget 1024)
# The ABI's facts, from the kernel's headers and its entry code:
# arch/alpha/kernel/entry.S says that a system call looks like a call to a
# function as far as clobbered registers go, apart from the argument
# registers and ra, which it keeps; getxpid and others set a4 as a second
# result. v0 and a3 carry the result.
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)  # the return address is in ra
set(arch_syscall_instruction "^callsys$")
set(arch_syscall_changed_registers t0 t1 t2 t3 t4 t5 t6 t7 t8 t9 t10 t11 t12 at a4)
