// What the PPPoE client publishes for a driver that wraps the platform's IPv4 packets into its session.
#pragma once

#include <array>

#include "uefi/types.h"

using MacAddress = std::array<uint8_t, 6>;

constexpr uint16_t kEtherTypePppoeDiscovery = 0x8863;
constexpr uint16_t kEtherTypePppoeSession = 0x8864;
constexpr uint8_t kPppoeVersionType = 0x11;
constexpr uint16_t kPppProtocolIpv4 = 0x0021;

struct VexaPppoeData {
    static constexpr EFI_GUID kGuid = "A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4"_guid;

    bool Valid;
    MacAddress ClientAddress;
    MacAddress ServerAddress;
    uint8_t Reserved;
    uint16_t EtherType;
    uint8_t VersionType;
    uint8_t Code;
    uint16_t SessionId;  ///< In network byte order, unlike the other two words.
    uint16_t PppProtocol;
};
static_assert(sizeof(VexaPppoeData) == 22);
