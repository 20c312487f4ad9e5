# r7 carries the system-call number but is Thumb code's frame pointer: keep
# no frame pointer, which -Os already implies, whatever else is asked for.
set(arch_compile_options -fomit-frame-pointer)
set(arch_link_options)
set(arch_elf_machine 40)  # EM_ARM
set(arch_stripped_budget 1024)
# The ABI's facts: AAPCS wants 8 bytes at a public interface, the return
# address in lr; svc gives back every register but r0, the result, and the
# flags: ret_fast_syscall (arch/arm/kernel/entry-common.S) reloads r1 to lr
# and the saved CPSR. objdump shows the ARM instruction's operand as
# 0x00000000, the Thumb one's as 0.
set(arch_stack_alignment 8)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^svc[[:space:]]+(0|0x0+)$")
set(arch_syscall_changed_registers)

# The baseline and more of the ABI, from AAPCS. armel, ARMv5TE in ARM state
# with soft float, has nothing of ARMv6 and later (exclusive loads and
# stores, byte reversal, extension and SIMD arithmetic of general registers,
# saturation, barriers, movw and movt, bit fields, hints) nor any
# floating-point or vector instruction. armhf, ARMv7-A with VFPv3-D16 and
# no NEON, has nothing of ARMv8 (load-acquire and store-release, the
# rounding and selection forms, CRC32 and cryptography), no d16 to d31, no
# q register, no VFPv4 fused multiply-add and no integer division, which
# the Cortex-A8 lacks. The ARM state's Thumb forms and the reverse cannot be
# told apart in one listing; the toolchain file sets the state.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^armv5")
    set(arch_baseline_excluded
        "^(ldrex[bhd]?|strex[bhd]?|clrex|rev(16|sh)?|rbit|[su]xta?(b|h|b16)|[su]h?q?(add|sub)(8|16)|[su]h?q?(asx|sax|addsubx|subaddx)|sel|[su]sat(16)?|usad(a)?8|pkh(bt|tb)|smu[as]dx?|smla[ls]?dx?|smls[l]?dx?|smmulr?|smml[as]r?|umaal|cps[a-z]*|srs[a-z]*|rfe[a-z]*|setend|dmb|dsb|isb|movw|movt|bfi|bfc|[su]bfx|mls|[su]div|cbn?z|it[te]*|wf[ie]|sev|yield|lda[a-z]*|stl[a-z]*|[vf][a-z][a-z0-9.]*)(eq|ne|cs|cc|hs|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le|al)?([.][a-z0-9.]+)?([[:space:]]|$)")
else()
    set(arch_baseline_excluded
        "^(lda(ex)?[bhd]?|stl(ex)?[bhd]?|vrint[a-z]*|vcvt[anpm][.a-z0-9]*|vsel[a-z]+|vmaxnm|vminnm|aes[a-z]+|sha[0-9a-z]+|crc32[a-z]*|sevl|dcps[123]|hlt|vfn?m[as]|[su]div)([.][a-z0-9.]+)?([[:space:]]|$)|[[:space:]{,]d(1[6-9]|2[0-9]|3[01])([,}]|$)|[[:space:]{,]q[0-9]+([,}]|$)")
endif()
set(arch_return_address "$lr")
# r4 to r11 (r9 too: Linux keeps it as a variable register); s16 to s31
# too, which the rule leaves to floating-point code.
set(arch_callee_saved_registers r4 r5 r6 r7 r8 r9 r10 r11)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
# armhf's and armel's programs both run on armhf's armmp kernel, and on
# arm64's as 32-bit processes. 6.12's armmp prints its messages on the
# console late enough that the panic which init's exit causes can cut off the
# line before it shows: there the booted program is judged by its exit status
# alone.
set(arch_boot_kernels
    "6.1-armmp armhf linux-image-armmp ttyAMA0 qemu-system-arm -M virt -cpu cortex-a15"
    "6.12-armmp armhf linux-image-6.12-armmp ttyAMA0 qemu-system-arm -M virt -cpu cortex-a15"
    "6.1-arm64 arm64 linux-image-arm64 ttyAMA0 qemu-system-aarch64 -M virt -cpu cortex-a57"
    "6.12-arm64 arm64 linux-image-6.12-arm64 ttyAMA0 qemu-system-aarch64 -M virt -cpu cortex-a57")
# arm64's 6.12 can lose the line the same way (runtime/arch/aarch64).
set(arch_boot_console_races_panic 6.12-armmp 6.12-arm64)
