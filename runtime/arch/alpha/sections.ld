/* Two sections that the linker's default script would place otherwise. These
   statements go in after that script's .rodata, ahead of its own for the
   same sections, so they take them.

   The .got anchors $gp, 32 KiB past its start, and holds the addresses of
   the symbols that compiled code reaches through it (none, when nothing is
   weak or external). In a static executable it is complete when linked and
   nothing writes it at load time: it can be read-only, in the one segment,
   beside the constants that code reaches relative to $gp.

   The assembler makes unwind tables of its own from each function's .ent
   and .frame directives, whatever the compiler was told; nothing here
   unwinds. */
SECTIONS
{
    .got (READONLY) : { *(.got) }
    /DISCARD/ : { *(.eh_frame) }
}
INSERT AFTER .rodata;
