// IPv4 addresses and routes, and the IPv4 protocol, which this project opens but never calls.
#pragma once

#include <array>

#include "uefi/types.h"

using EFI_IPv4_ADDRESS = std::array<uint8_t, 4>;

struct EFI_IP4_ROUTE_TABLE {
    EFI_IPv4_ADDRESS SubnetAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    EFI_IPv4_ADDRESS GatewayAddress;
};
static_assert(sizeof(EFI_IP4_ROUTE_TABLE) == 12);

/// One piece of a packet, as every network protocol passes it.
struct EFI_NETWORK_FRAGMENT {
    uint32_t FragmentLength;
    void* FragmentBuffer;
};

struct EFI_IP4_PROTOCOL {
    static constexpr EFI_GUID kGuid = "41D94CD2-35B6-455A-8258-D4E51334AADD"_guid;
    static constexpr EFI_GUID kServiceGuid = "C51711E7-B4BF-404A-BFB8-0A048EF1FFE4"_guid;
};
