# KEYSHOW.COM: clears the text screen to blanks in 07h, hides the cursor,
# then reads keys from standard input with int 21h function 06h and shows
# each byte it gets as a character in attribute 1Eh, from the first cell
# on, until Esc (1Bh), which ends the program.
    .code16
    .text
    .globl start
start:
    call prepareScreen
2:  mov $0x06, %ah
    mov $0xff, %dl
    int $0x21
    jz 2b
    cmp $0x1b, %al
    je 3f
    mov $0x1e, %ah
    stosw
    jmp 2b
3:  mov $0x4c00, %ax
    int $0x21

#include "screen.inc"
