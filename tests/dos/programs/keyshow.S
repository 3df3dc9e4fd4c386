# KEYSHOW.COM: clears the text screen to blanks in 07h, hides the cursor,
# then reads keys from standard input with int 21h function 06h and shows
# each byte it gets as a character in attribute 1Eh, from the first cell
# on, until Esc (1Bh), which ends the program.
    .code16
    .text
    .globl start
start:
    mov $0x0f, %ah
    int $0x10
    mov $0xb800, %bx
    cmp $7, %al
    jne 1f
    mov $0xb000, %bx
1:  mov %bx, %es
    mov $0x01, %ah
    mov $0x2000, %cx
    int $0x10
    cld
    xor %di, %di
    mov $0x0720, %ax
    mov $2000, %cx
    rep stosw
    xor %di, %di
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
