# No options of its own: GCC's defaults for 32-bit PA-RISC Linux keep the
# space registers out of compiled code, and without unwind tables it writes
# no unwind descriptors (.PARISC.unwind) either.
set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 15)  # EM_PARISC
set(arch_stripped_budget 1024)
# The 32-bit runtime architecture: the stack pointer 64-byte aligned at a
# call (GCC's PREFERRED_STACK_BOUNDARY, 512 bits; every frame is a multiple
# of 64 bytes). The stack grows upward, but a call (bl) leaves sp as it is and
# the return address in rp, so sp at a function's first instruction is sp at
# the call.
set(arch_stack_alignment 64)
set(arch_entry_stack_offset 0)
# ble 0x100(%sr2, %r0), the branch to the kernel's gateway page, which
# objdump shows in PA-RISC 2.0 form with both links it sets (sr0 and r31).
set(arch_syscall_instruction "^be,l[[:space:]]+100\\(sr2,r0\\),sr0,r31$")
# The branch sets r31, the address it returns to; the kernel (entry.S's
# syscall_restore) reloads r2, r19 to r29, r31, SAR and the floating-point
# registers from what it saved on entry, and returns r1 holding the user's
# space id. (The branch also sets sr0, and the kernel's code the carry bits of
# the PSW; qemu-user models no space registers, and compiled code uses
# neither across a call.)
set(arch_syscall_changed_registers r1 r31)
# Where the kernel returns, in bytes after the system-call instruction: the
# address the branch links, past its delay slot, where other processors
# return to the next instruction.
set(arch_syscall_return_offset 8)
