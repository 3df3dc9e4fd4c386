# TICKS.COM: writes the BIOS timer tick count (0040h:006Ch, 18.2 a second)
# to standard output as eight hex digits and CR LF, for timing the program
# run between two calls in a batch file.
    .code16
    .text
    .globl start
start:
    mov $0x40, %ax
    mov %ax, %es
    cli
    mov %es:0x6c, %bx
    mov %es:0x6e, %cx
    sti
    mov %cx, %ax
    call printWord
    mov %bx, %ax
    call printWord
    call printNewLine
    mov $0x4c00, %ax
    int $0x21

#include "hexout.inc"
