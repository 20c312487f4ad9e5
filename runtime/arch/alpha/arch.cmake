# The whole program is compiled when it is linked, as one unit that knows
# every function and the line to be the program's own. Compiled file by file,
# each call would load its callee's address from the .got and reload $gp
# after it, and the line, weak where it is defined, would be reached through
# the .got too: the compiler takes any weak or external symbol's address from
# there. Each function keeps the options it was compiled with, and the link
# is given them too: the code made there, like the rest, carries no .comment
# naming the compiler.
#
# The linker script keeps the .got, then empty, read-only, and drops the
# unwind tables that the assembler makes (it says why).
set(arch_compile_options -flto)
set(arch_link_options -flto)
set(arch_link_script ${CMAKE_CURRENT_LIST_DIR}/sections.ld)
set(arch_elf_machine 36902)  # EM_ALPHA
# The sleep and the wait for a full output take it over a kilobyte.
set(arch_stripped_budget 1280)

# The ABI's facts: 16 bytes at a call, the return address in ra. The
# kernel's system-call entry (arch/alpha/kernel/entry.S) looks to the
# program like a call to a function: it may change the temporaries t0 to
# t12 and at, and keeps the argument registers and ra; getxpid and a few
# other calls return a second value in a4. v0 and a3 carry the result and
# its error flag.
set(arch_stack_alignment 16)
set(arch_entry_stack_offset 0)
set(arch_syscall_instruction "^callsys$")
set(arch_syscall_changed_registers t0 t1 t2 t3 t4 t5 t6 t7 t8 t9 t10 t11 t12 at a4)

# The baseline and more of the ABI, from the Alpha Linux calling standard.
# The EV4 has none of the byte and word extension (BWX: ldbu, ldwu, stb,
# stw, sextb, sextw) of the EV56, the motion-video, square-root and
# register-move extensions (MVI, FIX) or the count extension (CIX) of the
# EV6 and EV67. Its caller leaves its callee no save area.
set(arch_baseline_excluded
    "^(ldbu|ldwu|stb|stw|sextb|sextw|ftoi[st]|itof[fst]|sqrt[fgst]|ctlz|ctpop|cttz|max[su](b8|w4)|min[su](b8|w4)|perr|pk[lw]b|unpkb[lw])([/[:space:]]|$)")
set(arch_return_address "$ra")
# s0 to s5 and fp (s6); f2 to f9 too, which the rule leaves to
# floating-point code. gp is the program's global pointer.
set(arch_callee_saved_registers s0 s1 s2 s3 s4 s5 fp)

# A static program of Debian 12's C library (glibc 2.36) needs the linker's
# relaxation off. Relaxing, ld (binutils 2.40) turns each load of an address
# from the .got into an immediate; for __ehdr_start, which glibc's start-up
# declares weak and tests for null before it takes the program headers from
# it, the immediate is 0, an undefined weak symbol's value (unrelaxed, the
# .got holds its address). The test finds null, glibc never finds its
# PT_TLS segment, the thread's block is left without its initial data, and
# the first use of it (the locale's pointer, in __ctype_init) loads through
# null: SIGSEGV before main, on a kernel and under qemu-alpha alike.
set(arch_static_link_options LINKER:--no-relax)

# Kernels built from Debian 12's linux-source-6.1 (tests/boot/build_kernel.sh):
# the recipe's name (kernel-NAME.config here), the kernel's ARCH, its image,
# its console, then the system emulator and machine. qemu 7.2 loads an ELF
# image for clipper but refuses a gzip'd one: vmlinux, as built.
set(arch_built_kernels
    "6.1-clipper alpha vmlinux ttyS0 qemu-system-alpha -M clipper")
