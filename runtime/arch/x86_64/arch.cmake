# x86-64: the baseline instruction set that every 64-bit x86 processor has,
# and none of the control-flow protection notes that later ones use.
set(arch_compile_options -march=x86-64 -mtune=generic -fcf-protection=none)
set(arch_link_options)
# What the tests hold the executable to: its ELF machine, and its size once
# stripped.
set(arch_elf_machine 62)
set(arch_stripped_budget 1024)
