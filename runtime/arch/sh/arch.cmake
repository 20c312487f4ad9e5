set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 42)  # EM_SH
set(arch_stripped_budget 1024)
# GCC's SH ABI aligns the stack to BIGGEST_ALIGNMENT at a call: 4 bytes, 8
# only under -mdalign, which Debian does not use. A call leaves its return
# address in pr, not on the stack.
set(arch_stack_alignment 4)
set(arch_entry_stack_offset 0)
# The kernel takes every trapa from 0x10 to 0x1f for a system call (and above
# that for a debug trap); objdump shows the number in decimal.
set(arch_syscall_instruction "^trapa[[:space:]]+#(1[6-9]|2[0-9]|3[01])$")
# The kernel reloads r1-r15, pr, gbr, mach, macl and sr, the T bit among
# it, from the frame it saved on entry (restore_regs and restore_all in
# arch/sh/kernel/cpu/sh3/entry.S).
set(arch_syscall_changed_registers)

# The baseline and more of the ABI, from GCC's SH ABI (the Renesas SH ABI as
# GCC has it on Linux). The SH-4 has none of the SH-4A's instructions (the
# load-linked and store-conditional pair, unaligned loads, icbi, prefi,
# synco, fpchg, and fsrra and fsca, which objdump takes for the SH-4's),
# none of the SH-2A's and no DSP instruction.
set(arch_baseline_excluded
    "^(movli[.]l|movco[.]l|movua[.]l|icbi|prefi|synco|fsrra|fsca|fpchg|movi20s?|clip[su][.][bw]|div[su]|mulr|jsr/n|rts/n|rtv/n|(bclr|bset|bld|bst|band|bandnot|bor|bornot|bxor|bldnot)([.]b)?|movml[.]l|movmu[.]l|movrt|nott|resbank|ldbank|stbank|movs[.][wl]|movx[.]w|movy[.]w|p(abs|add|addc|and|clr|cmp|copy|dec|dmsb|dmsbl|dsb|inc|lds|mulsc|neg|or|rnd|sha|shl|sts|sub|subc|swap|xor)|setrc|ldr[se]|repeat)([[:space:]]|$)")
# The SH-4's erratum: the four cycles after trapa must touch neither cache
# nor TLB, which five instructions that use registers alone take.
set(arch_syscall_padding 5)
set(arch_syscall_padding_instruction
    "^(nop|(or|and|xor|mov|add|sub|tst|cmp/[a-z]+|not|neg|extu[.][bw]|exts[.][bw]|swap[.][bw]|shl[lr][0-9]*|sha[lr]|rot[lr])[[:space:]]+(#-?[0-9]+,)?r[0-9]+(,r[0-9]+)?)$")
set(arch_return_address "$pr")
# r8 to r14 (fp); fr12 to fr15 too, which the rule leaves to
# floating-point code.
set(arch_callee_saved_registers r8 r9 r10 r11 r12 r13 r14)

# Kernels built from Debian 12's linux-source-6.1 (tests/boot/build_kernel.sh):
# the recipe's name (kernel-NAME.config here), the kernel's ARCH, its image,
# its console, then the system emulator and machine. r2d loads the image as
# raw bytes 8 MiB into its memory and starts it there: the zImage, linked
# there (vmlinux.bin is linked at the memory's start). Its console, the
# SCIF, is the machine's second serial port. The recipe carries the
# linux/cmpxchg-emu.h that 6.1's sh tree includes but lacks, and a GCC
# plugin that keeps the compiler from deleting tests before branches
# (kernel-6.1-r2d-gcc-plugin.cc says how; docs/architectures.md shows it).
set(arch_built_kernels
    "6.1-r2d sh arch/sh/boot/zImage ttySC1 qemu-system-sh4 -M r2d -monitor none -serial null -serial stdio")
# Debian 12's own sh4 C library was compiled by the same compiler and has
# the same fault: a static program's __libc_start_main spins at once on a
# branch that no longer tests the end of the environment (bf/s to itself),
# and a dynamic one faults in the loader. The case driver, a program of that
# library, cannot run; the program, which has no C library, is unaffected.
set(arch_kernel_cases_unavailable
    "the case driver cannot run: Debian 12's sh4 glibc (libc6-dev-sh4-cross 2.36-8cross1) is miscompiled, its __libc_start_main loops on a branch whose test the compiler deleted (docs/architectures.md)")
