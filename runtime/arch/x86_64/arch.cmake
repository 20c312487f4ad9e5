# The baseline instruction set that every 64-bit x86 processor has, and none
# of the control-flow protection notes that later ones use.
set(arch_compile_options -march=x86-64 -mtune=generic -fcf-protection=none)
set(arch_link_options)
set(arch_elf_machine 62)  # EM_X86_64
set(arch_stripped_budget 1024)
set(arch_instruction_budget 64)
# The ABI's facts, from the psABI and the kernel's entry code: 16 bytes at a
# call, where the return address is then pushed; syscall puts the return
# address in rcx and the flags in r11, and the kernel gives back every other
# register, and the flags as syscall saved them (entry_SYSCALL_64 in
# arch/x86/entry/entry_64.S).
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 8)
set(arch_syscall_instruction "^syscall$")
set(arch_syscall_changed_registers rcx r11)

# The baseline and more of the ABI, from the System V AMD64 psABI. The
# baseline, x86-64 with SSE2, has no AVX register or VEX-coded form, none of
# the SSE3, SSSE3, SSE4.1 and 4.2 instructions and none of the other
# instructions of x86-64-v2 and later (POPCNT, LZCNT, MOVBE, BMI, ADX, XSAVE,
# CMPXCHG16B, LAHF in 64-bit mode...). objdump cannot tell SSE4.1's pextrw
# to memory from SSE2's to a register by its mnemonic; the rule leaves it.
set(arch_baseline_excluded
    "%[yz]mm|%k[0-7]|^v[a-z0-9]+[[:space:]].*%xmm|^vzero|^(popcnt|lzcnt|tzcnt|movbe|crc32|andn|bextr|blsi|blsmsk|blsr|bzhi|mulx|pdep|pext|rorx|sarx|shlx|shrx|adcx|adox|cmpxchg16b|lahf|sahf|prefetchw|xsave[a-z0-9]*|xrstor[a-z0-9]*|xgetbv|rdrand|rdseed|fisttp|monitor|mwait|addsubp[sd]|haddp[sd]|hsubp[sd]|lddqu|movddup|movs[hl]dup|pabs[bwd]|palignr|phadd[a-z]*|phsub[a-z]*|pmaddubsw|pmulhrsw|pshufb|psign[bwd]|blendv?p[sd]|dpp[sd]|extractps|insertps|movntdqa|mpsadbw|packusdw|pblendvb|pblendw|pcmpeqq|pextr[bdq]|phminposuw|pinsr[bdq]|pmax(sb|sd|ud|uw)|pmin(sb|sd|ud|uw)|pmov[sz]x[a-z]+|pmuldq|pmulld|ptest|round[ps][sd]|pcmp[ei]str[im]|pcmpgtq|aes[a-z]*|pclmul[a-z]*|sha(1|256)[a-z0-9]*)[bwlq]?([[:space:]]|$)")
# The return address is pushed; the caller leaves no area of its own
# beyond it (the red zone below the stack pointer is the callee's).
set(arch_return_address "*(unsigned long *)$sp")
set(arch_callee_saved_registers rbx rbp r12 r13 r14 r15)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
set(arch_boot_kernels
    "6.1-amd64 amd64 linux-image-amd64 ttyS0 qemu-system-x86_64 -M pc -cpu qemu64"
    "6.12-amd64 amd64 linux-image-6.12-amd64 ttyS0 qemu-system-x86_64 -M pc -cpu qemu64")
