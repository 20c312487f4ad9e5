set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 22)  # EM_S390
set(arch_stripped_budget 1024)
# The ABI's facts: the s390x ELF ABI wants 8 bytes at a call, the return
# address in r14; svc gives back every register but r2, the result, and the
# condition code.
set(arch_stack_alignment 8)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^svc[[:space:]]+0$")
set(arch_syscall_changed_registers)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
# qemu's emulation refuses the z196 model it would take by default: max.
set(arch_boot_kernels
    "6.1-s390x s390x linux-image-s390x ttysclp0 qemu-system-s390x -M s390-ccw-virtio -cpu max")
