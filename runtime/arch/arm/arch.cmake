# r7 carries the system-call number but is Thumb code's frame pointer: keep
# no frame pointer, which -Os already implies, whatever else is asked for.
set(arch_compile_options -fomit-frame-pointer)
set(arch_link_options)
set(arch_elf_machine 40)  # EM_ARM
set(arch_stripped_budget 1024)
# The ABI's facts: AAPCS wants 8 bytes at a public interface, the return
# address in lr; svc gives back every register but r0, the result, and the
# flags. objdump shows the ARM instruction's operand as 0x00000000, the
# Thumb one's as 0.
set(arch_stack_alignment 8)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^svc[[:space:]]+(0|0x0+)$")
set(arch_syscall_changed_registers)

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
set(arch_boot_console_races_panic 6.12-armmp)
