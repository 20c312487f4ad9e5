# Nothing in small data: the ABI reaches .sdata through r13, which the entry
# would then have to set, and the program has no data to put there anyway.
# No traceback tables after each function: nothing here unwinds. No
# .gnu.attributes section, the floating-point ABI of code that has none.
set(arch_compile_options -msdata=none -mtraceback=no -mno-gnu-attribute)
set(arch_link_options)
set(arch_elf_machine 20)  # EM_PPC
# The sleep and the wait for a full output take it over a kilobyte.
set(arch_stripped_budget 1280)
set(arch_writable_section)
# The System V ABI's 16-byte aligned stack pointer at a call, and the return
# address in LR. The kernel's sc keeps what the System V calling sequence
# keeps, and reloads CR and LR from what it saved on entry, clearing cr0's
# summary overflow bit on entry (head_32.h) and setting it for an error
# (syscall_exit_prepare in interrupt.c): the convention it documents for
# 64-bit processes (Documentation/powerpc/syscall64-abi.rst), where all of
# cr0 is volatile. So r0, r4 to r12, ctr, xer and cr0's LT, GT and EQ bits
# (the top three of gdb's cr) may come back changed; r3 and cr0's SO bit
# carry the result and its error flag.
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^sc$")
set(arch_syscall_changed_registers r0 r4 r5 r6 r7 r8 r9 r10 r11 r12 ctr xer cr:0xe0000000)

# The baseline and more of the ABI, from the System V ABI's PowerPC
# processor supplement. objdump decodes for the instruction set that -M
# names, and shows any other instruction as data: the common PowerPC set,
# without AltiVec, isel, the 64-bit or the later POWER forms.
set(arch_baseline_objdump_options -M ppc)
set(arch_baseline_excluded "^[.]long([[:space:]]|$)")
# The caller's frame ends in its back chain word and the word where the
# callee saves its return address.
set(arch_minimum_frame 8)
set(arch_return_address "$lr")
# r14 to r31; f14 to f31 and cr2 to cr4 too, which the rule leaves to code
# that uses them. r2 and r13 are the thread and small data pointers.
set(arch_callee_saved_registers r14 r15 r16 r17 r18 r19 r20 r21 r22 r23 r24 r25 r26 r27 r28 r29 r30 r31)

# Debian has no powerpc kernel: the suite boots ones built from Debian 12's
# linux-source-6.1 (tests/boot/build_kernel.sh) with this build's cross
# compiler, as its name (the recipe kernel-NAME.config here), the kernel's
# ARCH and image file, its console, then the system emulator, machine and
# processor: a Book E e500mc, and the 750 that the suite emulates, a
# Book3S-32 core, on a PowerMac board.
set(arch_built_kernels
    "6.1-e500mc powerpc vmlinux ttyS0 qemu-system-ppc -M ppce500 -cpu e500mc"
    "6.1-mac99 powerpc vmlinux ttyPZ0 qemu-system-ppc -M mac99 -cpu 750")
