set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 183)  # EM_AARCH64
set(arch_stripped_budget 1024)
