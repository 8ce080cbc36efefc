// Keeps the processor's interrupts off for as long as it lives, so that no event's notify function runs in between.
#pragma once

#include <cstdint>

class InterruptsHeld {
public:
    InterruptsHeld() { asm volatile("pushfq; popq %0; cli" : "=r"(flags_)::"memory"); }
    ~InterruptsHeld() { asm volatile("pushq %0; popfq" ::"r"(flags_) : "memory", "cc"); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    uint64_t flags_;
};
