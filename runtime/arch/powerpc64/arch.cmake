# The medium code model reaches the line's constant bytes relative to the TOC
# pointer, with no address stored in a table: the linker then makes no .got,
# and the program has nothing to write at load time. No traceback tables
# after each function, and no unwind entries for the register save and
# restore routines that the linker adds: nothing here unwinds.
set(arch_compile_options -mcmodel=medium -mtraceback=no)
set(arch_link_options LINKER:--no-ld-generated-unwind-info)
# Big-endian builds follow ELFv1, the ABI of Debian's ppc64: every function
# has a 24-byte descriptor, which the linker would put in a writable segment
# of its own. Optimised as one program at link time (with the compile's
# options, which the link is given too), the calls between files are inlined
# and their functions' descriptors go; without that, the descriptors and
# their section would take the file over its budget.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(ppc64|powerpc64)$")
    list(APPEND arch_compile_options -flto)
    list(APPEND arch_link_options -flto)
    set(arch_link_script ${CMAKE_CURRENT_LIST_DIR}/elfv1.ld)
endif()
set(arch_elf_machine 21)  # EM_PPC64
# The sleep and the wait for a full output take it over a kilobyte.
set(arch_stripped_budget 1280)
set(arch_writable_section)
# Both ABIs: a 16-byte aligned stack pointer at a call, and the return
# address in LR. The kernel's sc keeps what the ELF calling sequence keeps,
# and cr1, cr5 to cr7 and LR too (Documentation/powerpc/syscall64-abi.rst):
# r0, r4 to r12, ctr, xer and cr0, volatile there, may come back changed;
# r3 and cr0's SO bit carry the result and its error flag (set for an error
# by syscall_exit_prepare in interrupt.c), so of cr0 the test changes the LT,
# GT and EQ bits, the top three of gdb's cr.
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^sc$")
set(arch_syscall_changed_registers r0 r4 r5 r6 r7 r8 r9 r10 r11 r12 ctr xer cr:0xe0000000)

# The baseline and more of the ABI, from the 64-bit PowerPC ELF ABI (ELFv1)
# and the 64-bit ELF V2 ABI. objdump decodes for the processor that -M
# names, and shows any other instruction as data: ppc64's POWER4 has
# nothing of POWER5 and later (popcntb, isel, cmpb, the rounding,
# decimal and VSX forms...) nor AltiVec; ppc64el's POWER8 nothing of POWER9
# and later. The minimum frame: ELFv1's 48-byte header (back chain, CR, LR,
# two reserved doublewords, TOC) and its 64-byte parameter save area for
# the eight register arguments; ELFv2's 32-byte header (back chain, CR and a
# reserved word, LR, TOC), which needs no parameter save area where the
# callee has a prototype and takes its arguments in registers.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(ppc64|powerpc64)$")
    set(arch_baseline_objdump_options -M power4)
    set(arch_minimum_frame 112)
else()
    set(arch_baseline_objdump_options -M power8)
    set(arch_minimum_frame 32)
endif()
set(arch_baseline_excluded "^[.]long([[:space:]]|$)")
set(arch_return_address "$lr")
# r14 to r31; f14 to f31, v20 to v31 and cr2 to cr4 too, which the rule
# leaves to code that uses them. r2 is the TOC pointer, r13 the thread's.
set(arch_callee_saved_registers r14 r15 r16 r17 r18 r19 r20 r21 r22 r23 r24 r25 r26 r27 r28 r29 r30 r31)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
# Only the little-endian ppc64el has Debian 12 kernels; ppc64's is built.
if(CMAKE_CXX_BYTE_ORDER STREQUAL "LITTLE_ENDIAN")
    set(arch_boot_kernels
        "6.1-powerpc64le ppc64el linux-image-powerpc64le hvc0 qemu-system-ppc64 -M pseries -cpu power8"
        "6.12-powerpc64le ppc64el linux-image-6.12-powerpc64le hvc0 qemu-system-ppc64 -M pseries -cpu power8"
        "6.12-powerpc64le-64k ppc64el linux-image-6.12-powerpc64le-64k hvc0 qemu-system-ppc64 -M pseries -cpu power8")
else()
    # Built from Debian 12's linux-source-6.1 (tests/boot/build_kernel.sh)
    # with this build's cross compiler: as its name (the recipe
    # kernel-NAME.config here), the kernel's ARCH and image file, its
    # console, then the system emulator, machine and processor.
    set(arch_built_kernels
        "6.1-pseries powerpc vmlinux hvc0 qemu-system-ppc64 -M pseries -cpu power8")
endif()
