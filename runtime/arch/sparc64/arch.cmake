set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 43)  # EM_SPARCV9
set(arch_stripped_budget 1024)
# Facts of the 64-bit SPARC ABI and of the kernel's system-call entry.
set(arch_stack_alignment 16)
# The stack bias: a call leaves the stack pointer as it is, and the stack's
# true address is the stack pointer plus 2047.
set(arch_entry_stack_offset 2047)
set(arch_syscall_instruction "^ta[[:space:]]+0x6d$")
# The kernel keeps a failed call's first argument in g6 when a signal is
# pending, to restart the call with, and restarts a call with g1 set to
# restart_syscall; o0 and the carry flag are the result. Of ccr it changes
# only that carry, in icc and xcc alike (ret_sys_call in
# arch/sparc/kernel/syscalls.S), which the call's own code reads at once.
set(arch_syscall_changed_registers g1 g6)

# The baseline and more of the ABI, from the SPARC V9 ABI (the System V
# ABI's SPARC V9 supplement) and the SPARC Compliance Definition 2.4. The
# UltraSPARC without VIS: no VIS 1 to 4 instruction, no fused multiply-add,
# no compare-and-branch, cryptography or other instruction of the SPARC T
# and M processors. popc is a V9 instruction, but the UltraSPARCs trap it
# to the kernel. objdump shows what it cannot decode as unknown or as an
# implementation-dependent instruction.
set(arch_baseline_excluded
    "^(edge[0-9a-z]+|array(8|16|32)|alignaddrl?|faligndata|bmask|bshuffle|fpack(16|32|fix)|fexpand|fpmerge|fmul8[a-z0-9]*|fmuld8[a-z0-9]*|pdist[a-z]*|fpadd[0-9a-z]*|fpsub[0-9a-z]*|fzeros?|fones?|fsrc[12]s?|fnot[12]s?|fn?and(not[12])?s?|fn?or(not[12])?s?|fx?nors?|fxors?|fcmp(le|ne|gt|eq|ule|ugt|une|ueq)(8|16|32)|siam|addxc(cc)?|umulxhi|xmulxh?i?|lzcnt|lzd|movdtox|movstou?w|movstosw|movxtod|movwtos|fn?hadd[sd]|fhsub[sd]|fnadd[sd]|fnmul[sd]|fnsmuld|fpcmp[a-z0-9]*|fs(ll|rl|la|ra)s?(16|32)|fmean16|fchksm16|fucmp[a-z0-9]+|c[wx]b[a-z]+|fn?m(add|sub)[sd]|aes_[a-z0-9_]+|des_[a-z0-9_]+|camellia_[a-z0-9_]+|kasumi_[a-z0-9_]+|md5|sha(1|256|512)|crc32c|mpmul|montmul|montsqr|popc|impdep[12]|unknown)([[:space:]]|$)")
# The caller leaves, above the stack's true address at the call, the 128
# bytes where the kernel saves its register window and the six doublewords
# where its callee may store its register arguments.
set(arch_stack_bias 2047)
set(arch_minimum_frame 176)
# call leaves its own address in o7, and the callee returns past it and its
# delay slot.
set(arch_return_address "$o7 + 8")
# A function's save gives it a register window of its own, so that the
# caller's local and in registers, i6 (gdb's fp) and i7 among them, come back as
# they were; the floating-point registers are all the caller's to save.
set(arch_callee_saved_registers l0 l1 l2 l3 l4 l5 l6 l7 i0 i1 i2 i3 i4 i5 fp i7)

# Debian has no sparc64 kernel: the suite boots one built from Debian 12's
# linux-source-6.1 (tests/boot/build_kernel.sh) with this build's cross
# compiler, as its name (the recipe kernel-NAME.config here), the kernel's
# ARCH and image file, its console, then the system emulator and machine.
set(arch_built_kernels
    "6.1-sun4u sparc64 vmlinux ttyS0 qemu-system-sparc64 -M sun4u")
