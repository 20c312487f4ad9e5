# The baseline instruction set that every 64-bit x86 processor has, and none
# of the control-flow protection notes that later ones use.
set(arch_compile_options -march=x86-64 -mtune=generic -fcf-protection=none)
set(arch_link_options)
set(arch_elf_machine 62)  # EM_X86_64
set(arch_stripped_budget 1024)
set(arch_instruction_budget 64)
