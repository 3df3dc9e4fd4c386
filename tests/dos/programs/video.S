# VIDEO.COM: writes the video mode (int 10h function 0Fh) and the cursor
# shape (function 03h: start and end line) to standard output as
# "MMMM SSEE" in hex and CR LF, for checking the state a program left.
    .code16
    .text
    .globl start
start:
    mov $0x0f, %ah
    int $0x10
    xor %ah, %ah
    call printWord
    mov $' ', %dl
    mov $2, %ah
    int $0x21
    mov $0x03, %ah
    xor %bh, %bh
    int $0x10
    mov %cx, %ax
    call printWord
    call printNewLine
    mov $0x4c00, %ax
    int $0x21

#include "hexout.inc"
