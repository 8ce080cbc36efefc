// The UDPv4 protocol.
#pragma once

#include "uefi/protocol/ip4.h"

// Declares how an image sends and receives UDP datagrams through the firmware. After Configure,
// one completion token type serves both directions, its union pointing to received or outgoing
// data, and its event tells when the status can be read. Received data belongs to the driver and
// goes back to it through the recycle event.
struct EFI_UDP4_CONFIG_DATA {
    bool AcceptBroadcast;
    bool AcceptPromiscuous;
    bool AcceptAnyPort;
    bool AllowDuplicatePort;
    uint8_t TypeOfService;
    uint8_t TimeToLive;
    bool DoNotFragment;
    uint32_t ReceiveTimeout;
    uint32_t TransmitTimeout;
    bool UseDefaultAddress;
    EFI_IPv4_ADDRESS StationAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    uint16_t StationPort;
    EFI_IPv4_ADDRESS RemoteAddress;
    uint16_t RemotePort;
};
// The flags and bytes end at 7, so the timeouts start at 8; the last port ends at 34, which is
// padded to 36.
static_assert(sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
    EFI_IPv4_ADDRESS SourceAddress;
    uint16_t SourcePort;
    EFI_IPv4_ADDRESS DestinationAddress;
    uint16_t DestinationPort;
};

struct EFI_UDP4_RECEIVE_DATA {
    EFI_TIME TimeStamp;
    // The receiver signals this once it has finished with the fragments; the driver may then reuse
    // their buffers.
    EFI_EVENT RecycleSignal;
    EFI_UDP4_SESSION_DATA UdpSession;
    uint32_t DataLength;
    uint32_t FragmentCount;
    EFI_NETWORK_FRAGMENT FragmentTable[1];
};
static_assert(sizeof(EFI_UDP4_RECEIVE_DATA) == 64);

struct EFI_UDP4_TRANSMIT_DATA {
    // Null sends to the remote address and port given to Configure.
    EFI_UDP4_SESSION_DATA* UdpSessionData;
    EFI_IPv4_ADDRESS* GatewayAddress;
    uint32_t DataLength;
    uint32_t FragmentCount;
    EFI_NETWORK_FRAGMENT FragmentTable[1];
};

struct EFI_UDP4_COMPLETION_TOKEN {
    EFI_EVENT Event;
    EFI_STATUS Status;
    union {
        EFI_UDP4_RECEIVE_DATA* RxData;
        EFI_UDP4_TRANSMIT_DATA* TxData;
    } Packet;
};

struct EFI_UDP4_PROTOCOL {
    static constexpr EFI_GUID kGuid = "3AD9DF29-4501-478D-B1F8-7F7FE70E50F3"_guid;
    static constexpr EFI_GUID kServiceGuid = "83F01464-99BD-45E5-B383-AF6305D8E9E6"_guid;

    using Self = EFI_UDP4_PROTOCOL;
    EFI_STATUS (*GetModeData)(Self* self, EFI_UDP4_CONFIG_DATA* config, void* ip4Mode, void* mnpConfig, void* snpMode);
    EFI_STATUS (*Configure)(Self* self, const EFI_UDP4_CONFIG_DATA* config);
    void* Groups;
    EFI_STATUS(*Routes)
    (Self* self, bool remove, const EFI_IPv4_ADDRESS* subnet, const EFI_IPv4_ADDRESS* mask,
     const EFI_IPv4_ADDRESS* gateway);
    EFI_STATUS (*Transmit)(Self* self, EFI_UDP4_COMPLETION_TOKEN* token);
    EFI_STATUS (*Receive)(Self* self, EFI_UDP4_COMPLETION_TOKEN* token);
    EFI_STATUS (*Cancel)(Self* self, EFI_UDP4_COMPLETION_TOKEN* token);
    EFI_STATUS (*Poll)(Self* self);
};
