// PCI configuration space, through the board's memory-mapped window.
#pragma once

#include "uefi/hardware.h"

inline constexpr uint64_t kPciConfigWindow = 0xF8000000;

struct PciFunction {
    uint8_t bus = 0;
    uint8_t device = 0;
    uint8_t function = 0;

    constexpr uint64_t Address(uint32_t offset) const {
        return kPciConfigWindow + (uint32_t{bus} << 20 | uint32_t{device} << 15 | uint32_t{function} << 12 | offset);
    }
    uint8_t Read8(uint32_t offset) const { return hw::ReadMmio8(Address(offset)); }
    uint32_t Read32(uint32_t offset) const { return hw::ReadMmio32(Address(offset)); }
    void Write32(uint32_t offset, uint32_t value) const { hw::WriteMmio32(Address(offset), value); }

    bool operator==(const PciFunction&) const = default;
};
