set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 243)  # EM_RISCV
set(arch_stripped_budget 1024)
# The ABI's facts: the psABI wants 16 bytes at a call, the return address in
# ra; ecall gives back every register but a0, the result (restore_all in
# arch/riscv/kernel/entry.S reloads them all from the frame saved on entry).
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^ecall$")
set(arch_syscall_changed_registers)

# The baseline and more of the ABI, from the RISC-V psABI. RV64GC (IMAFD,
# Zicsr, Zifencei, C) has none of the bit-manipulation extensions (Zba, Zbb,
# Zbc, Zbs, Zbk*), no vector or half-precision instruction, no Zicond,
# Zfa, Zacas or Zcb ones. objdump decodes by the extensions that the ELF
# attributes name: an instruction of another shows as .insn or bytes.
set(arch_baseline_excluded
    "^(sh[123]add([.]uw)?|add[.]uw|slli[.]uw|andn|orn|xnor|clzw?|ctzw?|cpopw?|maxu?|minu?|sext[.][bh]|zext[.][hw]|rolw?|rori?w?|rev8|orc[.]b|b(clr|ext|inv|set)i?|clmul[hr]?|packh?w?|brev8|un?zip|xperm[48]|v[a-z][a-z0-9.]*|czero[.](eqz|nez)|f[a-z]+([.][a-z]+)*[.]h([.][a-z]+)*|fl[hq]|fs[hq]|fli[.][a-z]+|fminm[.][a-z]+|fmaxm[.][a-z]+|froundn?x?[.][a-z]+|fcvtmod[.][a-z.]+|fl[te]q[.][a-z]+|amocas[.][a-z.]+|wrs[.][a-z]+|cbo[.][a-z]+|c[.](lbu|lhu|lh|sb|sh|zext[.][bhw]|sext[.][bh]|not|mul)|[.]insn|[.][0-9]*byte)([[:space:]]|$)")
set(arch_return_address "$ra")
# s0 to s11; fs0 to fs11 too, which the rule leaves to floating-point code.
# gp and tp hold the program's global and thread pointers throughout.
set(arch_callee_saved_registers fp s1 s2 s3 s4 s5 s6 s7 s8 s9 s10 s11)

# Booting a Debian kernel (tests/boot): each kernel this build boots on under
# qemu-system, as its name, the Debian architecture and meta package it comes
# in (with the Debian release, in apt's notation, where it is not the
# machine's own), its console, then the system emulator and machine (its
# default processor). Debian 12 has no riscv64 kernel; Debian 13's runs on
# qemu's virt machine under the OpenSBI firmware that qemu loads by itself.
set(arch_boot_kernels
    "6.12-riscv64 riscv64 linux-image-riscv64/trixie ttyS0 qemu-system-riscv64 -M virt")
