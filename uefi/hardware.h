// The few things that UEFI has no service for. Which code stands behind them is chosen at link time.
#pragma once

#include <cstdint>

namespace hw {

// The processor: the real instructions in every image, a model in host tests.

uint8_t ReadPort8(uint16_t port);
void WritePort8(uint16_t port, uint8_t value);
uint64_t ReadTimeStamp();
/// Belongs in every loop that waits for a flag without calling a service.
void Pause();
[[noreturn]] void Halt();

// The chipset: direct access on a mainboard, the reference board's simulation in a virtual machine and on the host.

struct CpuidResult {
    uint32_t eax, ebx, ecx, edx;
};

CpuidResult Cpuid(uint32_t leaf);
uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);
uint8_t ReadMmio8(uint64_t address);
uint32_t ReadMmio32(uint64_t address);
void WriteMmio8(uint64_t address, uint8_t value);
void WriteMmio32(uint64_t address, uint32_t value);

}  // namespace hw
