// Where the memory controllers keep each timing, and which regulator gives each voltage, by the token of its prompt.
#pragma once

#include <span>

#include "uefi/vendor/board_information.h"

struct TimingField {
    uint16_t promptToken;
    uint32_t offset;
    uint32_t mask;
    uint8_t shift;
    uint8_t shiftPerChannel = 0;  // Where one register holds the field of both channels.
    uint8_t bias = 0;
};

// clang-format off
inline constexpr TimingField kDctTimingTable[] = {
    {1971, 0x200, 0x1F, 0},    {1973, 0x200, 0x1F, 8},    {1975, 0x200, 0x1F, 16},   {1977, 0x200, 0x3F, 24},
    {1979, 0x204, 0x7F, 0},    {2056, 0x204, 0xF, 24},    {2058, 0x204, 0xF, 8},     {2064, 0x204, 0xF, 12},
    {1981, 0x20C, 0xF, 8},     {2066, 0x20C, 0xF, 12},    {2054, 0x20C, 0x1F, 0},    {2060, 0x22C, 0x1F, 0},
    {2062, 0x204, 0x3F, 16},   {2076, 0x218, 0x3, 30},    {2078, 0x218, 0xF, 24},    {2080, 0x218, 0xF, 16},
    {2082, 0x218, 0xF, 8},     {2084, 0x218, 0xF, 0},     {2086, 0x21C, 0xF, 28},    {2088, 0x21C, 0xF, 24},
    {2090, 0x21C, 0x1F, 16},   {2092, 0x21C, 0x1F, 8},    {2119, 0x214, 0xF, 16},    {2121, 0x214, 0xF, 8},
    {2123, 0x214, 0xF, 0},     {2125, 0x20C, 0x7FF, 20},  {2117, 0x094, 0x1, 15},    {2127, 0x208, 0x3FF, 20},
    {2129, 0x208, 0xFFFF, 0},  {2131, 0x220, 0x3F, 8},    {2133, 0x220, 0xF, 0},     {2135, 0x224, 0xFF, 24},
    {2137, 0x224, 0xF, 8},     {2139, 0x224, 0x1F, 0},    {2145, 0x22C, 0xFF, 24},
    {.promptToken = 2017, .offset = 0x094, .mask = 0x1, .shift = 20, .bias = 1},
    {.promptToken = 1983, .offset = 0x2A0, .mask = 0x7FF, .shift = 0, .shiftPerChannel = 16},
    {.promptToken = 2141, .offset = 0x228, .mask = 0xFF, .shift = 0, .shiftPerChannel = 8},
};

inline constexpr TimingField kUmcTimingTable[] = {
    {1971, 0x204, 0x3F, 0},    {1975, 0x208, 0x3F, 16},   {1977, 0x204, 0x7F, 8},    {2094, 0x204, 0x3F, 16},
    {2096, 0x204, 0x3F, 24},   {2064, 0x20C, 0x1F, 8},    {2058, 0x20C, 0x1F, 0},    {2147, 0x208, 0xFF, 0},
    {2149, 0x20C, 0x1F, 0},    {2151, 0x20C, 0x1F, 8},    {2153, 0x210, 0x7F, 0},    {2155, 0x214, 0x1F, 8},
    {2157, 0x214, 0x7F, 16},   {2159, 0x218, 0x7F, 0},    {2161, 0x21C, 0xFFF, 20},  {2163, 0x220, 0xF, 24},
    {2165, 0x224, 0xF, 24},    {2167, 0x260, 0x7FF, 0},   {2169, 0x260, 0x7FF, 11},  {2171, 0x260, 0x3FF, 22},
    {2173, 0x214, 0x3F, 0},    {2175, 0x20C, 0x1F, 24},   {2177, 0x228, 0x1F, 8},    {2179, 0x228, 0xF, 0},
    {2181, 0x224, 0xF, 16},    {2183, 0x224, 0xF, 8},     {2185, 0x224, 0xF, 0},     {2187, 0x220, 0xF, 16},
    {2189, 0x220, 0xF, 8},     {2191, 0x220, 0xF, 0},     {2193, 0x254, 0x1F, 24},
};
// clang-format on

struct Impedance {
    uint8_t setting;
    const char* ohms;
};

inline constexpr Impedance kCommandImpedances[] = {{1, "120"}, {3, "60"},  {7, "40"},
                                                   {15, "30"}, {31, "24"}, {63, "20"}};
inline constexpr Impedance kDataImpedances[] = {
    {1, "480"},    {4, "240"},    {5, "160"},   {12, "120"}, {13, "96"},    {15, "80"},
    {21, "68"},    {48, "60"},    {49, "53.3"}, {52, "48"},  {53, "43.6"},  {112, "40"},
    {113, "36.9"}, {116, "34.3"}, {117, "32"},  {124, "30"}, {125, "28.2"}, {127, "26.7"},
};

struct ImpedanceField {
    uint16_t promptToken;
    uint32_t index;
    uint32_t mask;
    std::span<const Impedance> impedances;
};

inline constexpr ImpedanceField kPhyImpedanceTable[] = {
    {2019, 0x3041, 0x3F, kCommandImpedances}, {2020, 0x209041, 0x3F, kCommandImpedances},
    {2021, 0x4041, 0x3F, kCommandImpedances}, {2022, 0x102041, 0x3F, kCommandImpedances},
    {2023, 0x10041, 0x7F, kDataImpedances},   {2024, 0x18041, 0x7F, kDataImpedances},
    {2025, 0x1B04D, 0xF, kDataImpedances},
};

struct VoltageSource {
    uint16_t promptToken;
    EFI_GUID regulator;
};

inline constexpr VoltageSource kVoltageSourceTable[] = {
    {1807, VoltageInfoProtocol::kCore},        {1833, VoltageInfoProtocol::kSoc},
    {1906, VoltageInfoProtocol::kGuid},        {1909, VoltageInfoProtocol::kChipset},
    {1912, VoltageInfoProtocol::kStandby},     {1915, VoltageInfoProtocol::kPll},
    {1919, VoltageInfoProtocol::kTermination}, {1927, VoltageInfoProtocol::kWordLine},
    {1929, VoltageInfoProtocol::kPhy},
};
