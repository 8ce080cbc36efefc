#include "uefi/hardware.h"

namespace hw {

CpuidResult Cpuid(uint32_t leaf) {
    CpuidResult result;
    asm volatile("cpuid" : "=a"(result.eax), "=b"(result.ebx), "=c"(result.ecx), "=d"(result.edx) : "a"(leaf), "c"(0));
    return result;
}

uint64_t ReadMsr(uint32_t index) {
    uint32_t low, high;
    asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
    return uint64_t{high} << 32 | low;
}

void WriteMsr(uint32_t index, uint64_t value) {
    asm volatile("wrmsr" : : "c"(index), "a"(static_cast<uint32_t>(value)), "d"(static_cast<uint32_t>(value >> 32)));
}

uint8_t ReadMmio8(uint64_t address) { return *reinterpret_cast<volatile uint8_t*>(address); }

uint32_t ReadMmio32(uint64_t address) { return *reinterpret_cast<volatile uint32_t*>(address); }

void WriteMmio8(uint64_t address, uint8_t value) { *reinterpret_cast<volatile uint8_t*>(address) = value; }

void WriteMmio32(uint64_t address, uint32_t value) { *reinterpret_cast<volatile uint32_t*>(address) = value; }

}  // namespace hw
