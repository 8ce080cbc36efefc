// The TCPv4 protocol.
#pragma once

#include "uefi/protocol/ip4.h"

// Declares the structures and function table through which an image drives the firmware's TCP
// connections. A caller configures an instance, connects it, exchanges data through I/O tokens and
// ends with a close token. The work may finish after the call returns, so token and buffers must
// stay in place until the event is signalled; the status then holds the outcome.
constexpr EFI_STATUS EFI_CONNECTION_FIN = kStatusErrorBit | 104;
constexpr EFI_STATUS EFI_CONNECTION_RESET = kStatusErrorBit | 105;

struct EFI_TCP4_ACCESS_POINT {
    bool UseDefaultAddress;
    EFI_IPv4_ADDRESS StationAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    uint16_t StationPort;
    EFI_IPv4_ADDRESS RemoteAddress;
    uint16_t RemotePort;
    // True opens the connection from this side; false makes the instance listen.
    bool ActiveFlag;
};

struct EFI_TCP4_OPTION {
    uint32_t ReceiveBufferSize;
    uint32_t SendBufferSize;
    uint32_t MaxSynBackLog;
    uint32_t ConnectionTimeout;
    uint32_t DataRetries;
    uint32_t FinTimeout;
    uint32_t TimeWaitTimeout;
    uint32_t KeepAliveProbes;
    uint32_t KeepAliveTime;
    uint32_t KeepAliveInterval;
    bool EnableNagle;
    bool EnableTimeStamp;
    bool EnableWindowScaling;
    bool EnableSelectiveAck;
    bool EnablePathMtuDiscovery;
};

struct EFI_TCP4_CONFIG_DATA {
    uint8_t TypeOfService;
    uint8_t TimeToLive;
    EFI_TCP4_ACCESS_POINT AccessPoint;
    const EFI_TCP4_OPTION* ControlOption;
};
// The access point takes 20 bytes from offset 2, so the pointer lands at 24. Addresses aligned to
// four bytes would push the size to 40.
static_assert(sizeof(EFI_TCP4_CONFIG_DATA) == 32);

struct EFI_TCP4_COMPLETION_TOKEN {
    EFI_EVENT Event;
    EFI_STATUS Status;
};

struct EFI_TCP4_CONNECTION_TOKEN {
    EFI_TCP4_COMPLETION_TOKEN CompletionToken;
};

struct EFI_TCP4_RECEIVE_DATA {
    bool UrgentFlag;
    uint32_t DataLength;
    uint32_t FragmentCount;
    // The declared entry is only the first: two fragments need room for one more
    // EFI_NETWORK_FRAGMENT behind it.
    EFI_NETWORK_FRAGMENT FragmentTable[1];
};

struct EFI_TCP4_TRANSMIT_DATA {
    bool Push;
    bool Urgent;
    uint32_t DataLength;
    uint32_t FragmentCount;
    EFI_NETWORK_FRAGMENT FragmentTable[1];
};

struct EFI_TCP4_IO_TOKEN {
    EFI_TCP4_COMPLETION_TOKEN CompletionToken;
    union {
        EFI_TCP4_RECEIVE_DATA* RxData;
        EFI_TCP4_TRANSMIT_DATA* TxData;
    } Packet;
};

struct EFI_TCP4_CLOSE_TOKEN {
    EFI_TCP4_COMPLETION_TOKEN CompletionToken;
    // True resets the connection instead of closing it in order with a FIN.
    bool AbortOnClose;
};

struct EFI_TCP4_PROTOCOL {
    static constexpr EFI_GUID kGuid = "65530BC7-A359-410F-B010-5AADC7EC2B62"_guid;
    static constexpr EFI_GUID kServiceGuid = "00720665-67EB-4A99-BAF7-D3C33A1C7CC9"_guid;

    using Self = EFI_TCP4_PROTOCOL;
    // An untyped slot still holds its place: without this one, Configure would move from offset 8
    // to 0.
    void* GetModeData;
    EFI_STATUS (*Configure)(Self* self, const EFI_TCP4_CONFIG_DATA* config);
    EFI_STATUS(*Routes)
    (Self* self, bool remove, const EFI_IPv4_ADDRESS* subnet, const EFI_IPv4_ADDRESS* mask,
     const EFI_IPv4_ADDRESS* gateway);
    EFI_STATUS (*Connect)(Self* self, EFI_TCP4_CONNECTION_TOKEN* token);
    void* Accept;
    EFI_STATUS (*Transmit)(Self* self, EFI_TCP4_IO_TOKEN* token);
    EFI_STATUS (*Receive)(Self* self, EFI_TCP4_IO_TOKEN* token);
    EFI_STATUS (*Close)(Self* self, EFI_TCP4_CLOSE_TOKEN* token);
    void* Cancel;
    EFI_STATUS (*Poll)(Self* self);
};
