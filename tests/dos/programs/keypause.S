# KEYPAUSE.COM: stays resident and watches the keys programs read from
# standard input with int 21h function 06h (DL = FFh). The two-byte key
# 00h FFh (no real key has scan code FFh) is never passed on: in its place
# the snapshot hand-shake runs, then the next key is read. Every other key
# and every other call goes through unchanged.
    .code16
    .text
    .globl start
start:
    jmp install

previous:                       # the int 21h handler before this one
    .word 0, 0
pendingScan:                    # a scan code read ahead, passed on next
    .byte 0
hasPending:
    .byte 0

handler:
    cmp $0x06, %ah
    jne chain
    cmp $0xff, %dl
    jne chain
    cmpb $0, %cs:hasPending
    je 1f
    movb $0, %cs:hasPending
    mov %cs:pendingScan, %al
    jmp giveKey
1:  pushf
    lcall *%cs:previous
    jz noKey
    cmp $0, %al
    jne giveKey
    pushf                       # an extended key: read its scan code now
    mov $0x06, %ah
    lcall *%cs:previous
    jz extendedAlone
    cmp $0xff, %al
    je pause
    mov %al, %cs:pendingScan
    movb $1, %cs:hasPending
extendedAlone:
    mov $0x0600, %ax
giveKey:
    push %bp                    # ZF clear in the caller's flags
    mov %sp, %bp
    andw $0xffbf, 6(%bp)
    pop %bp
    iret
noKey:
    push %bp                    # ZF set in the caller's flags
    mov %sp, %bp
    orw $0x0040, 6(%bp)
    pop %bp
    iret
pause:
    push %ds
    push %cs
    pop %ds
    call snapshot
    pop %ds
    mov $0x06, %ah
    jmp handler
chain:
    ljmp *%cs:previous

#include "snapshot.inc"

residentEnd:

install:
    mov $0x3521, %ax
    int $0x21
    mov %bx, previous
    mov %es, previous + 2
    mov $0x2521, %ax
    mov $handler, %dx
    int $0x21
    mov $(residentEnd + 15), %dx
    shr $4, %dx
    mov $0x3100, %ax
    int $0x21
