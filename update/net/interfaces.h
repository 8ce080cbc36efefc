// The five protocol interfaces through which the network client is reached, and the records that pass through them.
#pragma once

#include "uefi/protocol/ip4.h"

struct DNS_SESSION;
struct HTTP_SESSION;
class PPPOE_SERVICE;

/// A request failed, or its answer was not a whole "200" response.
constexpr EFI_STATUS kHttpFailure = ~EFI_STATUS{0};
/// A DNS answer came, but gave no address. It is a failure, though not an error status.
constexpr EFI_STATUS kUnusableDnsAnswer = 1;

struct CABLE_IP_CONFIG {
    EFI_IPv4_ADDRESS StationAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    uint32_t RouteTableSize;
    EFI_IP4_ROUTE_TABLE* RouteTable;  ///< Pool memory of the caller.
};

/// The caller writes the account into a zero-filled record, and PPPOEInit fills in the link's settings.
struct PPPOE_CONFIG {
    static constexpr size_t kMaximumAccountLength = 32;

    const char* ServiceName;
    uint32_t ServiceNameLength;
    struct {
        void* Bytes;
        uint32_t Length;
    } Reserved1[2];
    uint16_t Reserved2[2];
    uint16_t Mru;
    bool SendAccm;
    bool SendMru;
    uint8_t LoginNameLength;
    uint8_t LoginPasswordLength;
    char Login_Name[41];
    char Login_Password[41];
    EFI_IPv4_ADDRESS PeerAddress;
    EFI_IPv4_ADDRESS PrimaryDns;
    EFI_IPv4_ADDRESS SecondaryDns;
};

// Each DeviceHandle lists the devices that have the lower service, in pool memory that the caller frees.

struct VEXA_CABLE_PROTOCOL {
    static constexpr EFI_GUID kGuid = "AD5308BB-8507-4A42-A917-45370EDBCFFB"_guid;

    using Self = VEXA_CABLE_PROTOCOL;
    EFI_HANDLE ImageHandle;
    EFI_STATUS (*DeviceHandle)(Self* self, size_t* count, EFI_HANDLE** handles);
    EFI_STATUS (*Start)(Self* self, EFI_HANDLE device, CABLE_IP_CONFIG* config);
    EFI_STATUS (*Stop)(Self* self);
};

struct VEXA_PPPOE_PROTOCOL {
    static constexpr EFI_GUID kGuid = "22F737C9-F55B-4DAF-AC4E-D75EB60FE65A"_guid;

    using Self = VEXA_PPPOE_PROTOCOL;
    EFI_HANDLE ImageHandle;
    EFI_HANDLE Handle;
    EFI_STATUS (*DeviceHandle)(Self* self, size_t* count, EFI_HANDLE** handles);
    /// The service lasts until the next call.
    EFI_STATUS (*PPPOEInit)(Self* self, EFI_HANDLE device, PPPOE_SERVICE** service, PPPOE_CONFIG* config);
    EFI_STATUS (*Discovery)(Self* self, PPPOE_SERVICE* service);
    EFI_STATUS (*Session)(Self* self, PPPOE_SERVICE* service, EFI_IPv4_ADDRESS* local, EFI_IPv4_ADDRESS* dns);
    EFI_STATUS (*Stop)(Self* self, PPPOE_SERVICE* service);
};

struct VEXA_DNS_PROTOCOL {
    static constexpr EFI_GUID kGuid = "523E5D4F-0EEA-44E3-9513-D15B92D20F96"_guid;

    using Self = VEXA_DNS_PROTOCOL;
    EFI_HANDLE ImageHandle;
    EFI_HANDLE Handle;
    EFI_STATUS (*DNSDeviceHandle)(Self* self, size_t* count, EFI_HANDLE** handles);
    /// Takes gDnsStationAddress and gDnsServerAddress. The session lasts until the next call.
    EFI_STATUS (*DNSInit)(Self* self, DNS_SESSION** session, const EFI_IPv4_ADDRESS* subnetMask);
    EFI_STATUS (*DNSConnect)(Self* self, EFI_HANDLE device, const CABLE_IP_CONFIG* routes, DNS_SESSION* session);
    /// Sets gResolvedAddress.
    EFI_STATUS (*GetIPbyName)(Self* self, DNS_SESSION* session, const char* hostName);
    EFI_STATUS (*GetIdxIPbyName)(Self* self, DNS_SESSION* session);
};

struct VEXA_DOWNLOAD_PROTOCOL {
    static constexpr EFI_GUID kGuid = "F43B7AC1-F230-4037-B208-095D64858CB6"_guid;

    using Self = VEXA_DOWNLOAD_PROTOCOL;
    HTTP_SESSION* Session;
    /// The image stays the session's.
    EFI_STATUS(*Download_File)
    (Self* self, const char* host, const char* path, bool unzip, bool copyToUsb, const void** rom, uint64_t* romSize);
    EFI_STATUS (*GetProgress)(Self* self, uint64_t* total, uint64_t* received);
};

struct VEXA_HTTP_PROTOCOL {
    static constexpr EFI_GUID kGuid = "91B026B9-6411-4E82-8426-3AB17C27FC56"_guid;

    using Self = VEXA_HTTP_PROTOCOL;
    EFI_HANDLE ImageHandle;
    EFI_HANDLE Handle;
    HTTP_SESSION* Session;
    EFI_STATUS (*DeviceHandle)(Self* self, size_t* count, EFI_HANDLE** handles);
    /// Always succeeds, and leaves the address alone when the text is not one.
    EFI_STATUS (*HTTP_TextToIpv4)(const char16_t* text, EFI_IPv4_ADDRESS* address);
    /// The session lasts until the next call.
    EFI_STATUS(*HTTPInit)
    (Self* self, HTTP_SESSION** session, const EFI_IPv4_ADDRESS* station, const EFI_IPv4_ADDRESS* subnetMask);
    /// Connects to gResolvedAddress.
    EFI_STATUS (*HTTPConnect)(Self* self, EFI_HANDLE device, const CABLE_IP_CONFIG* routes, HTTP_SESSION* session);
    EFI_STATUS (*GET_Idx)(Self* self, HTTP_SESSION* session, const char* host, const char* path);
    void* Reserved;
    EFI_STATUS (*Disconnect)(Self* self, HTTP_SESSION* session);
    /// The name under which the last download is copied to USB drives.
    const char16_t* FileName;
};

extern VEXA_CABLE_PROTOCOL vexacable;
extern VEXA_PPPOE_PROTOCOL vexapppoe;
extern VEXA_DNS_PROTOCOL vexadns;
extern VEXA_DOWNLOAD_PROTOCOL vexadownload;
extern VEXA_HTTP_PROTOCOL vexahttp;

/// While it is set, every wait of the client asks it at each turn; an answer of false gives the wait up, which then
/// fails as if its time had run out.
extern bool (*gNetWaitTurn)();

extern EFI_IPv4_ADDRESS gDnsStationAddress;
extern EFI_IPv4_ADDRESS gDnsServerAddress;
extern EFI_IPv4_ADDRESS gResolvedAddress;

/// Closes the UDP child of the last DNS session, which DNSInit would otherwise keep until its next call.
void DNS_Close();

/// Installs the five interfaces on one new handle and opens them for the image. A second call does nothing.
void NetClient_Install(EFI_HANDLE image);
