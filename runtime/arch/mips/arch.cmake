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

# The baseline and more of the ABI, from the MIPS o32 ABI (the System V ABI's
# MIPS processor supplement). MIPS32 Release 2 has no 64-bit instruction,
# nothing of Release 6 and none of the DSP and MSA extensions. Release 6
# codes anew instructions that earlier releases had, and objdump decodes by
# the release that the ELF header names: R6 code in a file marked R2 shows
# as R2 instructions, which no rule on the listing can tell (configuring
# refuses an R6 compiler). The same three-operand mul is in both.
set(arch_baseline_excluded
    "^(d(add|addi|addiu|addu|sub|subu|sll|srl|sra|sllv|srlv|srav|sll32|srl32|sra32|mult|multu|div|divu|ext[mu]?|ins[mu]?|rotr|rotr32|rotrv|sbh|shd|clz|clo|negu?|li|la|abs)|ld|sd|lld|scd|ldl|ldr|sdl|sdr|lwu|bc|balc|bc1eqz|bc1nez|bc2eqz|bc2nez|beqc|bnec|bltc|bgec|bltuc|bgeuc|bgtc|blec|bgtuc|bleuc|beqzc|bnezc|blezc|bgezc|bgtzc|bltzc|beqzalc|bnezalc|blezalc|bgezalc|bgtzalc|bltzalc|bovc|bnvc|jic|jialc|addiupc|auipc|aluipc|lwpc|lwupc|ldpc|lsa|dlsa|aui|daui|dahi|dati|align|dalign|bitswap|dbitswap|seleqz|selnez|muh|muhu|mulu|mod|modu|dmuh|dmuhu|dmulu|dmod|dmodu|sigrie|crc32c?[bhwd]|ginv[it]|(sel|seleqz|selnez|rint|class|maddf|msubf|mina?|maxa?)[.][sd]|cmp[.][a-z]+[.][sd]|[a-z]+[.](qb|ph|qh|pw))([[:space:]]|$)|[$]w[0-9]+|[$]ac[1-3]")
# The caller leaves its callee 16 bytes at the stack pointer, where the
# callee may store its four register arguments.
set(arch_minimum_frame 16)
set(arch_return_address "$ra")
# s0 to s7 and s8 (fp); f20 to f30 too, which the rule leaves to
# floating-point code. gp reaches small data, a pointer fixed for the
# program in this static code model.
set(arch_callee_saved_registers s0 s1 s2 s3 s4 s5 s6 s7 s8)

# Booting Debian 12's own kernels (tests/boot): each kernel this build boots
# on under qemu-system, as its name, the Debian architecture and meta package
# it comes in, its console, then the system emulator, machine and processor.
# Only the little-endian mipsel has Debian 12 kernels; its programs run on
# mips64el's kernel too, as o32 processes.
if(CMAKE_CXX_BYTE_ORDER STREQUAL "LITTLE_ENDIAN")
    set(arch_boot_kernels
        "6.1-4kc-malta mipsel linux-image-4kc-malta ttyS0 qemu-system-mipsel -M malta -cpu 24Kf"
        "6.1-5kc-malta mips64el linux-image-5kc-malta ttyS0 qemu-system-mips64el -M malta -cpu 5KEc")
else()
    # Kernels built from Debian 12's linux-source-6.1 (tests/boot/build_kernel.sh):
    # the recipe's name (kernel-NAME.config here), the kernel's ARCH, its image,
    # its console, then the system emulator, machine and processor.
    set(arch_built_kernels
        "6.1-mips32r2-malta mips vmlinux ttyS0 qemu-system-mips -M malta -cpu 24Kf")
    # Also built a second time, in another folder, for the same bytes: the
    # cheapest of the kernels with a vDSO compiled with -g, whose debug
    # information holds the build's folder.
    set(arch_built_kernel_reproducible 6.1-mips32r2-malta)
endif()
