# SNAP.COM: the snapshot hand-shake alone, for a screenshot of whatever the
# screen shows between two programs of a batch file.
    .code16
    .text
    .globl start
start:
    call snapshot
    mov $0x4c00, %ax
    int $0x21

#include "snapshot.inc"
