/* For the ELFv1 ABI, added to the linker's own script. The function
   descriptors of .opd hold addresses and the TOC pointer, all fixed when a
   static executable is linked: nothing writes them at load time, so they
   go, read-only, into the one read-only, executable segment rather than
   into a writable one of their own. One section for all that is loaded:
   the code, the linker's register save and restore routines, the
   descriptors and the constant data. */
SECTIONS
{
  .text (READONLY) : {
    *(.text .text.*)
    *(.sfpr)
    KEEP (*(.opd))
    *(.rodata .rodata.*)
  }
}
INSERT BEFORE .init;
