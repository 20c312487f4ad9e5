set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 183)  # EM_AARCH64
set(arch_stripped_budget 1024)
# The ABI's facts: 16 bytes at a call, the return address in x30; svc gives
# back every register but x0, the result. (With SVE the kernel may zero the
# vector registers beyond their low 128 bits; the baseline has no SVE.)
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^svc[[:space:]]+#0x0$")
set(arch_syscall_changed_registers)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
# The 16K-page kernel needs a processor that has that granule: qemu's max.
set(arch_boot_kernels
    "6.1-arm64 arm64 linux-image-arm64 ttyAMA0 qemu-system-aarch64 -M virt -cpu cortex-a57"
    "6.12-arm64 arm64 linux-image-6.12-arm64 ttyAMA0 qemu-system-aarch64 -M virt -cpu cortex-a57"
    "6.12-arm64-16k arm64 linux-image-6.12-arm64-16k ttyAMA0 qemu-system-aarch64 -M virt -cpu max")
