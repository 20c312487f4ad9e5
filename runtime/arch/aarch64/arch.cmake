set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 183)  # EM_AARCH64
set(arch_stripped_budget 1024)
# The ABI's facts: 16 bytes at a call, the return address in x30; svc gives
# back every register but x0, the result: kernel_exit (arch/arm64/kernel/
# entry.S) reloads x0 to x30, sp and SPSR, the NZCV flags among it, from the
# frame saved on entry. (With SVE the kernel may zero the vector registers
# beyond their low 128 bits; the baseline has no SVE.)
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^svc[[:space:]]+#0x0$")
set(arch_syscall_changed_registers)

# The baseline and more of the ABI, from AAPCS64. ARMv8.0-A has no LSE
# atomics, none of the later versions' instructions (RDMA, RCpc loads, dot
# products, complex arithmetic, JavaScript conversion, flag manipulation,
# MTE, the memory copy and set ones; of pointer authentication only the hint
# forms, which run as NOP), no SVE, and none of the optional CRC32 and
# cryptographic extensions, which Debian's baseline does not assume.
# objdump cannot tell half-precision arithmetic (ARMv8.2) by its mnemonic:
# the rule takes h registers in floating-point arithmetic for it.
set(arch_baseline_excluded
    "^(ld(add|clr|eor|set|smax|smin|umax|umin)(a|al|l)?[bh]?|st(add|clr|eor|set|smax|smin|umax|umin)l?[bh]?|swpa?l?[bh]?|casp?a?l?[bh]?|sqrdml[as]h|ldapu?r[bh]?|stlur[bh]?|[su]s?dot|fcmla|fcadd|fjcvtzs|cfinv|rmif|setf(8|16)|axflag|xaflag|frint(32|64)[xz]|irg|gmi|subps?|ldg|stz?2?g|st2g|cpy[a-z]*|set[pme][a-z]*|retaa|retab|braa|brab|blraa|blrab|braaz|brabz|blraaz|blrabz|ldraa|ldrab|pacga|pacia|pacib|pacda|pacdb|autia|autib|autda|autdb|xpaci|xpacd|crc32c?[bhwx]|aes[demc]+|sha[0-9]+[a-z0-9]*|sm[34][a-z0-9]*|eor3|rax1|xar|bcax)([[:space:]]|$)|(^|[ ,{])[zp][0-9]+([.]|/[zm])|^f[a-z]+[[:space:]]h[0-9]+,")
set(arch_return_address "$x30")
# x19 to x28, and x29, the frame pointer; d8 to d15 too, which the rule
# leaves to floating-point code.
set(arch_callee_saved_registers x19 x20 x21 x22 x23 x24 x25 x26 x27 x28 x29)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
# The 16K-page kernel needs a processor that has that granule: qemu's max.
set(arch_boot_kernels
    "6.1-arm64 arm64 linux-image-arm64 ttyAMA0 qemu-system-aarch64 -M virt -cpu cortex-a57"
    "6.12-arm64 arm64 linux-image-6.12-arm64 ttyAMA0 qemu-system-aarch64 -M virt -cpu cortex-a57"
    "6.12-arm64-16k arm64 linux-image-6.12-arm64-16k ttyAMA0 qemu-system-aarch64 -M virt -cpu max")
# 6.12's PL011 console can still hold the line in its transmit buffer when
# init's exit panics the kernel, which then sends nothing more (seen once in
# a loaded run, "the console never showed the line" after exitcode=0): there
# the booted program is judged by its exit status alone, which says the
# whole line was written.
set(arch_boot_console_races_panic 6.12-arm64)
