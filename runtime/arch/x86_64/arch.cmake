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
# register.
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 8)
set(arch_syscall_instruction "^syscall$")
set(arch_syscall_changed_registers rcx r11)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
set(arch_boot_kernels
    "6.1-amd64 amd64 linux-image-amd64 ttyS0 qemu-system-x86_64 -M pc -cpu qemu64"
    "6.12-amd64 amd64 linux-image-6.12-amd64 ttyS0 qemu-system-x86_64 -M pc -cpu qemu64")
