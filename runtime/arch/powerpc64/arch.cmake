set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 21)  # EM_PPC64
set(arch_stripped_budget 1024)
