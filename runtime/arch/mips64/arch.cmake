# Static code without abicalls: no GOT, and no $gp or $t9 for the entry to
# set up. Not -msym32: the linker places n64 programs at 0x120000000, beyond
# 32-bit symbol addresses, and lets their truncated relocations through
# silently, so it would also need a lower link address than the platform's.
# Nothing is in small data (there is no writable data), so no -G0 is needed.
set(arch_compile_options -mno-abicalls)
set(arch_link_options)
set(arch_elf_machine 8)  # EM_MIPS
set(arch_stripped_budget 1280)
