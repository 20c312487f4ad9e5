set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 4)  # EM_68K
set(arch_stripped_budget 1024)
# GCC's 680x0 ABI keeps the stack 2-byte aligned at a call (STACK_BOUNDARY
# and PREFERRED_STACK_BOUNDARY are 16 bits; only ColdFire prefers 32), and
# Debian builds without -malign-int; jsr and bsr push the 4-byte return
# address.
set(arch_stack_alignment 2)
set(arch_entry_stack_offset 4)
set(arch_syscall_instruction "^trap[[:space:]]+#0$")
# The kernel reloads d1-d5 and a0-a2 from the frame it saved on entry
# (RESTORE_ALL, arch/m68k/include/asm/entry.h); its C code preserves d6, d7
# and a3-a6; rte restores the status register, the condition codes among it.
set(arch_syscall_changed_registers)

# The baseline and more of the ABI, from the System V ABI's Motorola 68000
# processor supplement, as GCC has it. The 68020 with a 68881 has no
# ColdFire-only instruction, none of the 68040's and 68060's (move16, the
# floating-point forms that round to single or double) and no 68030 or later
# MMU instruction. Its caller leaves its callee no save area beyond the
# pushed return address.
set(arch_baseline_excluded
    "^(mov3q[a-z]*|mvs[bw]|mvz[bw]|sats[a-z]*|byterev[a-z]*|bitrev[a-z]*|ff1[a-z]*|rems[a-z]*|remu[a-z]*|mac[lw]?|msac[lw]?|movclr[a-z]*|tpf[a-z]*|wddata[a-z]*|move16|f[sd](move|add|sub|mul|div|abs|neg|sqrt)[a-z]*|cinv[a-z]*|cpush[a-z]*|plpa[a-z]*|lpstop|pflush[a-z]*|pmove[a-z]*|ptest[a-z]*)([[:space:]]|$)")
set(arch_return_address "*(unsigned int *)$sp")
# d2 to d7, a2 to a5 and fp (a6); fp2 to fp7 too, which the rule leaves to
# floating-point code.
set(arch_callee_saved_registers d2 d3 d4 d5 d6 d7 a2 a3 a4 a5 fp)

# Debian 12 has no m68k kernel. Kernels built from its linux-source-6.1
# (tests/boot/build_kernel.sh): the recipe's name (kernel-NAME.config here),
# the kernel's ARCH, its image, its console, then the system emulator and
# machine (whose processor is a 68040).
set(arch_built_kernels
    "6.1-virt m68k vmlinux ttyGF0 qemu-system-m68k -M virt")
