#include <x86gprintrin.h>

#include "uefi/hardware.h"

namespace hw {

uint8_t ReadPort8(uint16_t port) {
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void WritePort8(uint16_t port, uint8_t value) { asm volatile("outb %0, %1" : : "a"(value), "Nd"(port)); }

uint64_t ReadTimeStamp() { return __rdtsc(); }

void Pause() { asm volatile("pause" : : : "memory"); }

void Halt() {
    for (;;) asm volatile("hlt");
}

}  // namespace hw
