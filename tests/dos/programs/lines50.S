# LINES50.COM: switches the colour text screen to 80 x 50 by loading the
# BIOS's 8 x 8 font (int 10h function 1112h), which also sets the BIOS's
# row count.
    .code16
    .text
    .globl start
start:
    mov $0x1112, %ax
    xor %bl, %bl
    int $0x10
    mov $0x4c00, %ax
    int $0x21
