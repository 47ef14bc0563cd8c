/* SIGILLO.COM: one flat image, which DOS loads at offset 100h of a segment of its own, right
   after the program segment prefix. Code, data, .bss (the heap's arena among them) and the
   stack (the console and its buffers among what it holds) all share that segment's 64 KiB, and
   every address is an offset in it. The start-up comes first, where DOS jumps. */
OUTPUT_FORMAT(binary)
ENTRY(start)

SECTIONS
{
    . = 0x100;
    .text : { KEEP(*(.start)) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    /* The start-up calls no constructors of static objects, so there must be none. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    ASSERT(SIZEOF(.init_array) == 0, "a static object needs a constructor at start-up")
    /* The stack lies past the end of .bss, which the start-up empties. A run takes about
       6.5 KiB of it, 4 KiB of which are the console's buffers. */
    .bss (NOLOAD) : ALIGN(16) {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        __bss_end = .;
        . = ALIGN(16);
        . += 16K;
        __stack_top = .;
    }
    ASSERT(__stack_top <= 0xFFF0, "the program does not fit in its segment of 64 KiB")
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}
