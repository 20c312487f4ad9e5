/* Where the linker's default script puts two sections that this program
   needs otherwise. It is read after that script, and what it says of a
   section comes first.

   The .got anchors $gp, which lies 32 KiB past the start of it, and holds
   the addresses of the symbols that compiled code reaches through it (none,
   when nothing is weak or external). In a static executable it is complete
   when linked, and nothing writes it at load time: it can be read-only, in
   the one segment, beside the constants that code reaches relative to $gp.

   The assembler makes unwind tables of its own from each function's .ent
   and .frame directives, whatever the compiler was told; nothing here
   unwinds. */
SECTIONS
{
    .got (READONLY) : { *(.got) }
    /DISCARD/ : { *(.eh_frame) }
}
INSERT AFTER .rodata;
