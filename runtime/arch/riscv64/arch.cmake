set(arch_compile_options)
set(arch_link_options)
set(arch_elf_machine 243)  # EM_RISCV
set(arch_stripped_budget 1024)
