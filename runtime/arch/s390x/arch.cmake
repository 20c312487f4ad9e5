set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 22)  # EM_S390
set(arch_stripped_budget 1024)
