# The medium code model reaches the line's constant bytes relative to the TOC
# pointer, with no address stored in a table: the linker then makes no .got,
# and the program has nothing to write at load time. No traceback tables
# after each function, and no unwind entries for the register save and
# restore routines that the linker adds: nothing here unwinds.
set(arch_compile_options -mcmodel=medium -mtraceback=no)
set(arch_link_options LINKER:--no-ld-generated-unwind-info)
# Big-endian builds follow ELFv1, the ABI of Debian's ppc64: every function
# has a 24-byte descriptor, which the linker would put in a writable segment
# of its own. Optimised as one program at link time (at -Os and with no
# compiler version in the file, as each file is compiled), the calls between
# files are inlined and their functions' descriptors go; without that, the
# descriptors and their section would take the file over its budget.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(ppc64|powerpc64)$")
    list(APPEND arch_compile_options -flto)
    list(APPEND arch_link_options -flto -Os -fno-ident)
    set(arch_link_script ${CMAKE_CURRENT_LIST_DIR}/elfv1.ld)
endif()
set(arch_elf_machine 21)  # EM_PPC64
set(arch_stripped_budget 1024)
set(arch_writable_section)
# Both ABIs: a 16-byte aligned stack pointer at a call, and the return
# address in LR. The kernel's sc keeps what the ELF calling sequence keeps,
# and cr1, cr5 to cr7 and LR too (Documentation/powerpc/syscall64-abi.rst):
# r0, r4 to r12, ctr and xer may come back changed; r3 and cr0 carry the
# result and its error flag.
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^sc$")
set(arch_syscall_changed_registers r0 r4 r5 r6 r7 r8 r9 r10 r11 r12 ctr xer)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
# Only the little-endian ppc64el has Debian 12 kernels.
if(CMAKE_CXX_BYTE_ORDER STREQUAL "LITTLE_ENDIAN")
    set(arch_boot_kernels
        "6.1-powerpc64le ppc64el linux-image-powerpc64le hvc0 qemu-system-ppc64 -M pseries -cpu power8"
        "6.12-powerpc64le ppc64el linux-image-6.12-powerpc64le hvc0 qemu-system-ppc64 -M pseries -cpu power8"
        "6.12-powerpc64le-64k ppc64el linux-image-6.12-powerpc64le-64k hvc0 qemu-system-ppc64 -M pseries -cpu power8")
endif()
