// The chipset that a virtual machine and the host lack. It stands behind the chipset half of uefi/hardware.h.
// Every register keeps what was written to it; one that nothing has set reads as all ones, like an empty bus.
#pragma once

#include "uefi/hardware.h"

namespace board {

// What CPUID leaf 0x80000001 answers: at first a processor with the two-channel DCT memory controller.
void SetExtendedProcessorInfo(const hw::CpuidResult& info);

}  // namespace board
