set(arch_compile_options -fcf-protection=none)
set(arch_link_options)
set(arch_elf_machine 3)  # EM_386
set(arch_stripped_budget 1024)
# The ABI's facts: the i386 psABI, as GCC assumes it on Linux, wants 16 bytes
# at a call, where the return address is then pushed; int $0x80 gives back
# every register but eax, the result.
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 4)
set(arch_syscall_instruction "^int[[:space:]]+[$]0x80$")
set(arch_syscall_changed_registers)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
# The program runs on amd64's kernels too, as a 32-bit process.
set(arch_boot_kernels
    "6.1-686 i386 linux-image-686 ttyS0 qemu-system-i386 -M pc -cpu qemu32"
    "6.1-amd64 amd64 linux-image-amd64 ttyS0 qemu-system-x86_64 -M pc -cpu qemu64"
    "6.12-amd64 amd64 linux-image-6.12-amd64 ttyS0 qemu-system-x86_64 -M pc -cpu qemu64")
