// The extended pointer protocol, over a USB tablet. It is there without one too, since setup requires it.
#pragma once

#include <cstdint>

namespace board {

#pragma pack(push, 1)
/// The report of the virtual machine's tablet.
struct TabletReport {
    static constexpr uint8_t kPrimary = 0x01, kSecondary = 0x02, kThird = 0x04;
    static constexpr int32_t kRange = 0x8000;

    uint8_t buttons;
    uint16_t x;
    uint16_t y;
    int8_t wheel;
};
#pragma pack(pop)

void InstallPointer();

}  // namespace board
