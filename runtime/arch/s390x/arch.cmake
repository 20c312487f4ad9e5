set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 22)  # EM_S390
set(arch_stripped_budget 1024)
# The ABI's facts: the s390x ELF ABI wants 8 bytes at a call, the return
# address in r14; svc gives back every register but r2, the result, and the
# condition code: system_call (arch/s390/kernel/entry.S) reloads r0 to r15
# and the PSW, the condition code among it, from what it saved on entry.
set(arch_stack_alignment 8)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^svc[[:space:]]+0$")
set(arch_syscall_changed_registers)

# The baseline and more of the ABI, from the s390x ELF ABI supplement. The
# z196 has nothing of the zEC12 and later: no transactional execution,
# load-and-trap or vector instruction, no load and store on condition of an
# immediate or a high word, none of the miscellaneous-instruction extensions
# of the z14 and z15 (the new multiplies, the and/or-with-complement and
# select forms...). objdump cannot tell the z15's popcnt with a mask from
# the z196's without one by its mnemonic; the rule leaves it.
set(arch_baseline_excluded
    "^(ntstg|tabort|tbeginc?|tend|etnd|ppa|niai|bprp|bpp|lg?at|lfhat|llg[ft]at|clg?t|risbgn|v[a-z0-9]+|lochi|locghi|lochhi|stocfh|locfhr?|llzrgf|lzr[fg]|lcbb|agh|sgh|mgh|msg?rkc|mgrk|msg?c|lgg|llgfsg|lgsc|stgsc|bic|kma|prno|n[cnox]g?rk|ocg?rk|sel(g|fh)?r|mvcrl|sortl|dfltcc|kdsa|nnpa|lbear|stbear|rdp)([[:space:]]|$)")
# The caller leaves its callee 160 bytes in which to save the caller's
# registers: the back chain, r2 to r15 and f0, f2, f4 and f6.
set(arch_minimum_frame 160)
set(arch_return_address "$r14")
# r6 to r13; f8 to f15 too, which the rule leaves to floating-point code.
set(arch_callee_saved_registers r6 r7 r8 r9 r10 r11 r12 r13)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
# qemu's emulation refuses the z196 model it would take by default: max.
set(arch_boot_kernels
    "6.1-s390x s390x linux-image-s390x ttysclp0 qemu-system-s390x -M s390-ccw-virtio -cpu max")
