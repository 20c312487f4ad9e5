# Static code without abicalls: no GOT, and no $gp or $t9 for the entry to
# set up. Nothing is in small data (there is no writable data), so no -G0 is
# needed.
set(arch_compile_options -mno-abicalls)
set(arch_link_options)
set(arch_elf_machine 8)  # EM_MIPS
# Fixed-size instructions and a delay slot after every branch.
set(arch_stripped_budget 1280)

# The o32 ABI: the stack 8-byte aligned at a call, the return address in $ra.
set(arch_stack_alignment 8)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^syscall$")
# The kernel's o32 entry (SAVE_SOME and RESTORE_SOME of its stackframe.h, and
# scall32-o32.S) gives back $2 to $7, $25, $28 and $31 as saved, and v0 and
# a3 carry the result; $1, v1 (a second result, of pipe), the temporaries $8
# to $15 and $24, hi and lo come back as the kernel's C code left them.
set(arch_syscall_changed_registers at v1 t0 t1 t2 t3 t4 t5 t6 t7 t8 hi lo)
