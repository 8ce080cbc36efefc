// The Simple Network protocol: raw frames of one network interface.
#pragma once

#include <array>

#include "uefi/types.h"

using EFI_MAC_ADDRESS = std::array<uint8_t, 32>;

struct EFI_SIMPLE_NETWORK_MODE {
    uint32_t State;
    uint32_t HwAddressSize;
    uint32_t MediaHeaderSize;
    uint32_t MaxPacketSize;
    uint32_t NvRamSize;
    uint32_t NvRamAccessSize;
    uint32_t ReceiveFilterMask;
    uint32_t ReceiveFilterSetting;
    uint32_t MaxMCastFilterCount;
    uint32_t MCastFilterCount;
    EFI_MAC_ADDRESS MCastFilter[16];
    EFI_MAC_ADDRESS CurrentAddress;
    EFI_MAC_ADDRESS BroadcastAddress;
    EFI_MAC_ADDRESS PermanentAddress;
    uint8_t IfType;
    bool MacAddressChangeable;
    bool MultipleTxSupported;
    bool MediaPresentSupported;
    bool MediaPresent;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_MODE) == 656);

struct EFI_SIMPLE_NETWORK_PROTOCOL {
    static constexpr EFI_GUID kGuid = "A19832B9-AC25-11D3-9A2D-0090273FC14D"_guid;

    uint64_t Revision;
    void* ControlServices[10];
    EFI_STATUS (*GetStatus)(EFI_SIMPLE_NETWORK_PROTOCOL* self, uint32_t* interrupts, void** sentBuffer);
    EFI_STATUS(*Transmit)
    (EFI_SIMPLE_NETWORK_PROTOCOL* self, size_t headerSize, size_t size, void* buffer, EFI_MAC_ADDRESS* source,
     EFI_MAC_ADDRESS* destination, uint16_t* protocol);
    EFI_STATUS(*Receive)
    (EFI_SIMPLE_NETWORK_PROTOCOL* self, size_t* headerSize, size_t* size, void* buffer, EFI_MAC_ADDRESS* source,
     EFI_MAC_ADDRESS* destination, uint16_t* protocol);
    EFI_EVENT WaitForPacket;
    EFI_SIMPLE_NETWORK_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_PROTOCOL) == 128);
