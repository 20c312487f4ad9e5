# Static code without abicalls: no GOT, and no $gp or $t9 for the entry to
# set up. Nothing is in small data (there is no writable data), so no -G0 is
# needed.
set(arch_compile_options -mno-abicalls)
set(arch_link_options)
set(arch_elf_machine 8)  # EM_MIPS
# Fixed-size instructions and a delay slot after every branch.
set(arch_stripped_budget 1280)

# The ABI's facts: o32 wants 8 bytes at a call, the return address in ra.
# On the way back from syscall the kernel's o32 entry (SAVE_SOME and
# RESTORE_SOME of its stackframe.h) reloads $2 to $7, $25, $28 and $31 from
# what it saved on entry and keeps $16 to $23 and $30 as C code does; $1
# (at), the temporaries $8 to $15 (t0 to t7), $24 (t8), hi and lo it leaves
# as its own code left them, $3 (v1) holds a second result for some calls,
# and $26 and $27 (k0, k1) are the kernel's own. v0 and a3 carry the result
# and its error flag.
set(arch_stack_alignment 8)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^syscall$")
set(arch_syscall_changed_registers at v1 t0 t1 t2 t3 t4 t5 t6 t7 t8 k0 k1 hi lo)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
# Only the little-endian mipsel has Debian 12 kernels; its programs run on
# mips64el's kernel too, as o32 processes.
if(CMAKE_CXX_BYTE_ORDER STREQUAL "LITTLE_ENDIAN")
    set(arch_boot_kernels
        "6.1-4kc-malta mipsel linux-image-4kc-malta ttyS0 qemu-system-mipsel -M malta -cpu 24Kf"
        "6.1-5kc-malta mips64el linux-image-5kc-malta ttyS0 qemu-system-mips64el -M malta -cpu 5KEc")
endif()
