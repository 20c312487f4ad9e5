set(arch_compile_options -fcf-protection=none)
set(arch_link_options)
set(arch_elf_machine 3)  # EM_386
set(arch_stripped_budget 1024)
# The ABI's facts: the i386 psABI, as GCC assumes it on Linux, wants 16 bytes
# at a call, where the return address is then pushed; int $0x80 gives back
# every register but eax, the result, and EFLAGS too (entry_INT80_32 in
# arch/x86/entry/entry_32.S returns by iret from the frame saved on entry).
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 4)
set(arch_syscall_instruction "^int[[:space:]]+[$]0x80$")
set(arch_syscall_changed_registers)

# The baseline and more of the ABI, from the i386 System V psABI. The
# baseline, the i686 (Pentium Pro: CMOV, FCOMI, CMPXCHG8B), has no MMX, SSE
# or later register, none of the instructions that came with them (fences,
# non-temporal stores and prefetches, FISTTP...) and none of the later
# integer ones (POPCNT, LZCNT, MOVBE, BMI...).
set(arch_baseline_excluded
    "%[xyz]?mm[0-9]|%k[0-7]|^v[a-z0-9]+[[:space:]].*%[xyz]mm|^vzero|^(emms|femms|movnti|prefetch[a-z0-9]*|[slm]fence|clflush[a-z]*|[ls]dmxcsr|popcnt|lzcnt|tzcnt|movbe|crc32|andn|bextr|blsi|blsmsk|blsr|bzhi|mulx|pdep|pext|rorx|sarx|shlx|shrx|adcx|adox|xsave[a-z0-9]*|xrstor[a-z0-9]*|xgetbv|rdrand|rdseed|fisttp|monitor|mwait)[bwlq]?([[:space:]]|$)")
# The return address is pushed; the caller leaves no area of its own
# beyond it.
set(arch_return_address "*(unsigned int *)$sp")
set(arch_callee_saved_registers ebx esi edi ebp)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
# The program runs on amd64's kernels too, as a 32-bit process.
set(arch_boot_kernels
    "6.1-686 i386 linux-image-686 ttyS0 qemu-system-i386 -M pc -cpu qemu32"
    "6.1-amd64 amd64 linux-image-amd64 ttyS0 qemu-system-x86_64 -M pc -cpu qemu64"
    "6.12-amd64 amd64 linux-image-6.12-amd64 ttyS0 qemu-system-x86_64 -M pc -cpu qemu64")
