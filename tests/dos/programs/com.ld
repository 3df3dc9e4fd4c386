/* A DOS .COM program: one segment, loaded at offset 100h after the PSP. */
ENTRY(start)
SECTIONS {
    . = 0x100;
    .text : { *(.text .text.*) *(.rodata .rodata.*) *(.data .data.*) }
    .bss : { *(.bss .bss.*) }
    /DISCARD/ : { *(.note*) *(.comment) *(.eh_frame) }
}
