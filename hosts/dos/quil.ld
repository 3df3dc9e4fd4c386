/* QUIL.EXE: a small-model DOS executable without relocations.
 *
 * File:   32-byte MZ header | code (CS:0 on) | initialised data (DS:0 on)
 * Memory: code segment | data segment: data, bss, stack | page-slot block
 *
 * The code is linked at address 0 of its segment and the data at address 0
 * of its own; AT() places them one after the other in the file. The startup
 * derives DS, SS and GS from CS, so the header needs no relocation entries.
 * The header's minimum allocation covers bss, stack and the page-slot block:
 * DOS refuses to start the program when that much memory is not free.
 */
OUTPUT_FORMAT("elf32-i386")
ENTRY(quil_dos_entry)

HEADER_SIZE = 32;
PAGE_SLOT_BLOCK_SIZE = 32768;
/* STACK_SIZE is given on the command line (--defsym). */

SECTIONS
{
    .mz_header 0 : AT(0)
    {
        SHORT(0x5A4D)                                   /* "MZ" */
        SHORT(__file_size % 512)                        /* bytes in the last 512-byte page */
        SHORT((__file_size + 511) / 512)                /* 512-byte pages in the file */
        SHORT(0)                                        /* relocation entries */
        SHORT(HEADER_SIZE / 16)                         /* header paragraphs */
        SHORT(__extra_paragraphs)                       /* minimum allocation */
        SHORT(__extra_paragraphs)                       /* maximum allocation */
        SHORT(__data_paragraph)                         /* SS, relative to the load segment */
        SHORT(__stack_top & 0xFFFF)                     /* SP */
        SHORT(0)                                        /* checksum */
        SHORT(quil_dos_entry)                           /* IP */
        SHORT(0)                                        /* CS, relative */
        SHORT(0x1C)                                     /* relocation table offset */
        SHORT(0)                                        /* overlay number */
        SHORT(0)
        SHORT(0)
    }

    .text 0 : AT(HEADER_SIZE)
    {
        KEEP(*(.text.startup_entry))
        *(.text .text.*)
    }
    __code_size = SIZEOF(.text);
    __data_paragraph = (__code_size + 15) / 16;

    /* The first bytes of the data segment stay unused, so that no object
     * lies at address 0, which the compiled code takes for a null pointer. */
    .data 16 : AT(HEADER_SIZE + __data_paragraph * 16 + 16)
    {
        *(.rodata .rodata.*)
        *(.data .data.*)
        . = ALIGN(2);
    }
    __data_end = ADDR(.data) + SIZEOF(.data);
    __data_size = SIZEOF(.data);

    .bss ALIGN(__data_end, 16) (NOLOAD) :
    {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(16);
        __bss_end = .;
    }
    __bss_size = __bss_end - __bss_start;
    __stack_bottom = __bss_end;
    __stack_top = __stack_bottom + STACK_SIZE;
    __stack_size = STACK_SIZE;
    __data_segment_paragraphs = __stack_top / 16;
    __data_segment_free = 0x10000 - __stack_top;

    __file_size = HEADER_SIZE + __data_paragraph * 16 + __data_end;
    __extra_paragraphs = __data_segment_paragraphs + PAGE_SLOT_BLOCK_SIZE / 16 - (__data_end + 15) / 16;

    /* Constructors would need a run-time call the program does not make:
     * the objects are built explicitly in quil_dos_main. */
    .constructors (NOLOAD) : { *(.init_array .init_array.* .ctors .ctors.* .preinit_array) }

    /DISCARD/ : { *(.comment .note .note.* .eh_frame .eh_frame_hdr) }
}

ASSERT(SIZEOF(.constructors) == 0, "QUIL.EXE must not contain static constructors")
ASSERT(__code_size <= 0x10000, "QUIL.EXE: the code does not fit its 64 KB segment")
ASSERT(__stack_top <= 0x10000, "QUIL.EXE: data, bss and stack do not fit the 64 KB data segment")
