set(arch_compile_options -mno-abicalls)
set(arch_link_options)
set(arch_elf_machine 8)  # EM_MIPS
set(arch_stripped_budget 1280)
