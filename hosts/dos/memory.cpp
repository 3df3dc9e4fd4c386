// memcpy and memset, which the compiler calls for copies and clears of
// objects. Both work in the data segment (ES = DS) with string instructions;
// a plain loop could be compiled back into a call to the function itself.
#include <stddef.h>
#include <stdint.h>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count) {
    void* start = destination;
    asm volatile("rep movsb" : "+D"(destination), "+S"(source), "+c"(count) : : "memory");
    return start;
}

void* memset(void* destination, int value, size_t count) {
    void* start = destination;
    asm volatile("rep stosb" : "+D"(destination), "+c"(count) : "a"(value) : "memory");
    return start;
}

}  // extern "C"
