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
# space id. It returns by a branch (be,n 0(%sr3,%r31)), not rfi, so the PSW's
# carry/borrow bits come back as its own code left them; compiled code uses
# them only within an add-with-carry pair, never across a call, and qemu's
# gdb stub reads the PSW as gdb's flags but takes no write to it, so the test
# cannot change them. (The branch also sets sr0, which qemu-user does not
# model.)
set(arch_syscall_changed_registers r1 r31)
# Where the kernel returns, in bytes after the system-call instruction: the
# address the branch links, past its delay slot, where other processors
# return to the next instruction.
set(arch_syscall_return_offset 8)

# The baseline and more of the ABI, from the PA-RISC 1.1 procedure calling
# conventions (the 32-bit runtime architecture). PA-RISC 1.1 has none of the
# PA-RISC 2.0 instructions (the vectored branch bve, doubleword loads,
# stores, shifts and bit fields, the 64-bit conditions marked with a *, the
# halfword arithmetic, the fused multiply-add, ordered loads). objdump shows
# PA-RISC 1.1 instructions in PA-RISC 2.0's syntax (ble as be,l, extru as
# extrw,u), and the 2.0 forms of b,l with a 22-bit displacement or a link
# other than rp and r31 look like 1.1's bl: the rule names what is 2.0 alone.
set(arch_baseline_excluded
    "^(bve|ldd|std|ldda|stda|ldcd|shrpd|extrd|depdi?|mtsarcm|mfia|popbts|pushbts|pushnom|clrbts|hadd|hsub|havg|hshl|hshr|hshladd|hshradd|mixh|mixw|permh|fmpyfadd|fmpynfadd)([,[:space:]]|$)|^[a-z]+(,[a-z]+)*,[*]|^[a-z]+,o([[:space:]]|$)|^mfctl,w")
# Where the stack grows upward, the caller's frame ends in 48 bytes below
# its stack pointer for its callee: the 32-byte frame marker (where the
# callee saves rp) and the words of its four register arguments.
set(arch_stack_direction up)
set(arch_minimum_frame 48)
# bl leaves the return address in rp with the privilege level in its low
# two bits.
set(arch_return_address "$rp & ~3")
# r3 to r18; fr12 to fr15 too, which the rule leaves to floating-point code.
# dp (r27) is the program's global data pointer.
set(arch_callee_saved_registers r3 r4 r5 r6 r7 r8 r9 r10 r11 r12 r13 r14 r15 r16 r17 r18)

# Debian 12 has no hppa kernel. Kernels built from its linux-source-6.1
# (tests/boot/build_kernel.sh): the recipe's name (kernel-NAME.config here),
# the kernel's ARCH, its image, its console, then the system emulator (its
# default machine, a B160L, and its PA7300LC).
set(arch_built_kernels
    "6.1-parisc parisc vmlinux ttyS0 qemu-system-hppa")
