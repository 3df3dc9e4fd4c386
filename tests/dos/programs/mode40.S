# MODE40.COM: sets video mode 1 (40 x 25 colour text) through the BIOS.
    .code16
    .text
    .globl start
start:
    mov $0x0001, %ax
    int $0x10
    mov $0x4c00, %ax
    int $0x21
