# The medium code model reaches the line's constant bytes relative to the TOC
# pointer, with no address stored in a table: the linker then makes no .got,
# and the program has nothing to write at load time. No traceback tables
# after each function, and no unwind entries for the register save and
# restore routines that the linker adds: nothing here unwinds.
set(arch_compile_options -mcmodel=medium -mtraceback=no)
set(arch_link_options LINKER:--no-ld-generated-unwind-info)
set(arch_elf_machine 21)  # EM_PPC64
set(arch_stripped_budget 1024)
