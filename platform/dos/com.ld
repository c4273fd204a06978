/* A tiny-model .COM program: code, constants and data in one segment from
   offset 100h (the PSP below), zeroed data after the image, the stack at the
   top of the segment where DOS puts it. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

stack_size = 0x800;   /* the programs use under 1 KB (STACK.TXT of the capture) */

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.text.start))
        *(.text .text.*)
    }
    .rodata : {
        *(.rodata.start)
        *(.rodata .rodata.*)
    }
    .init_array : {
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    .data : {
        *(.data .data.*)
    }
    __image_end = .;
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_end = .;
    }
    __stack_bottom = __bss_end + stack_size;
    ASSERT(__stack_bottom <= 0xFFFE, "the program, its data and its stack do not fit in 64 KB")

    /DISCARD/ : {
        *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.ctors .dtors)
        *(.fini_array .fini_array.*)
    }
}
