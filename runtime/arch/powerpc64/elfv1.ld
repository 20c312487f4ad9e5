/* For the ELFv1 ABI, added to the linker's own script. The function
   descriptors of .opd hold code addresses and the TOC pointer, all fixed
   when a static executable is linked: nothing writes them at load time, so
   they go, read-only, after the constant data in the one read-only,
   executable segment, rather than into a writable one of their own. */
SECTIONS
{
  .opd (READONLY) : { KEEP (*(.opd)) }
}
INSERT AFTER .rodata;
