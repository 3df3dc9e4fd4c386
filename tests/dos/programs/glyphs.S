# GLYPHS.COM: shows every glyph the adapter draws, for the test to learn
# them from a screenshot. The 80 x 25 text screen gets, from its first cell:
# the characters 0 to 255 in attribute 07h, the same in attribute 70h, then
# the character DDh (left half block: foreground left, background right) in
# every attribute from 00h to 7Fh; the rest stays blank in 07h. The cursor
# is hidden. Then the snapshot hand-shake, and the program ends.
    .code16
    .text
    .globl start
start:
    call prepareScreen
    mov $0x0700, %ax
    mov $256, %cx
2:  stosw
    inc %al
    loop 2b
    mov $0x70, %ah
    mov $256, %cx
3:  stosw
    inc %al
    loop 3b
    mov $0x00dd, %ax
    mov $128, %cx
4:  stosw
    inc %ah
    loop 4b
    call snapshot
    mov $0x4c00, %ax
    int $0x21

#include "snapshot.inc"

#include "screen.inc"
