# r7 carries the system-call number but is Thumb code's frame pointer: keep
# no frame pointer, which -Os already implies, whatever else is asked for.
set(arch_compile_options -fomit-frame-pointer)
set(arch_link_options)
set(arch_elf_machine 40)  # EM_ARM
set(arch_stripped_budget 1024)
