// Entry of QUIL.EXE. DOS starts the program with CS:IP at this code, DS and
// ES at the program segment prefix and SS:SP as the header gives them. The
// compiled C++ expects DS = ES = SS (one data segment, the small model),
// the direction flag clear, a zeroed bss and ESP's upper half zero; the
// page-slot block, just above the data segment, is reached through GS.
    .code16
    .section .text.startup_entry, "ax", @progbits
    .globl quil_dos_entry
quil_dos_entry:
    movw    %es, %bx                    // the PSP segment
    movw    %cs, %ax
    addw    $__data_paragraph, %ax      // data segment: just after the code
    cli
    movw    %ax, %ss
    movl    $__stack_top, %esp          // upper half zero
    sti
    movw    %ax, %ds
    movw    %ax, %es
    addw    $__data_segment_paragraphs, %ax
    movw    %ax, %gs                    // the page-slot block
    cld
    movw    $__bss_start, %di           // DOS does not clear memory
    movw    $__bss_end, %cx
    subw    %di, %cx
    xorb    %al, %al
    rep stosb
    movzwl  %bx, %eax
    pushl   %eax                        // the PSP segment, on the stack and in EAX
    calll   quil_dos_main
1:  hlt                                 // quil_dos_main never returns
    jmp     1b
