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
    mov $13, %dl
    mov $2, %ah
    int $0x21
    mov $10, %dl
    mov $2, %ah
    int $0x21
    mov $0x4c00, %ax
    int $0x21

printWord:                      # AX as four hex digits
    mov $4, %si
1:  rol $4, %ax
    push %ax
    and $0x0f, %al
    add $'0', %al
    cmp $'9', %al
    jbe 2f
    add $('A' - '9' - 1), %al
2:  mov %al, %dl
    mov $2, %ah
    int $0x21
    pop %ax
    dec %si
    jnz 1b
    ret
