set(arch_compile_options -fcf-protection=none)
set(arch_link_options)
set(arch_elf_machine 3)  # EM_386
set(arch_stripped_budget 1024)
