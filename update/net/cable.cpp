// The wired connection: an address by DHCP, through the platform's IPv4 configuration.
#include "uefi/base/pool.h"
#include "uefi/base/text.h"
#include "uefi/build_settings.h"
#include "uefi/protocol/ip4_config2.h"
#include "update/net/transport.h"

namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr size_t kPollIntervalMs = 10;

void Ip4Config2Callback(EFI_EVENT event, void*) { Trace("Ip4Config2Callback Event: 0x%x\n", event); }

/// Traces the changes of one kind of data. The wait does not rely on them: a platform may notify without an address,
/// or not at all.
class DataNotification {
public:
    /// The trace shows the event.
    DataNotification(EFI_IP4_CONFIG2_PROTOCOL& ip, EFI_IP4_CONFIG2_DATA_TYPE type, std::string_view trace)
        : ip_(ip), type_(type) {
        EFI_STATUS created = EFI_SUCCESS;
        event_ = Event::OnSignal(Ip4Config2Callback, nullptr, TPL_CALLBACK, created);
        if (Failed(created, "Cable_Init CreateEvent fail -%r\n")) return;
        Trace(trace, event_.Get());
        Trace("RegisterDataNotify Status=%r\n", ip_.RegisterDataNotify(&ip_, type_, event_.Get()));
    }
    ~DataNotification() {
        if (event_) ip_.UnregisterDataNotify(&ip_, type_, event_.Get());
    }

private:
    EFI_IP4_CONFIG2_PROTOCOL& ip_;
    EFI_IP4_CONFIG2_DATA_TYPE type_;
    Event event_;
};

/// Fills the record once the interface has an address; EFI_NOT_READY until then.
EFI_STATUS ReadLease(EFI_IP4_CONFIG2_PROTOCOL& ip, CABLE_IP_CONFIG& config) {
    size_t size = 0;
    ip.GetData(&ip, Ip4Config2DataTypeInterfaceInfo, &size, nullptr);
    auto data = TryAllocateBytes(size);
    if (!data) return EFI_OUT_OF_RESOURCES;
    const EFI_STATUS status = ip.GetData(&ip, Ip4Config2DataTypeInterfaceInfo, &size, data->data());
    // The routes may have arrived between the two calls.
    if (status == EFI_BUFFER_TOO_SMALL) return EFI_NOT_READY;
    if (Failed(status, "ipconfig2 GetData Status=%r\n")) return status;

    const auto info = ReadAt<EFI_IP4_CONFIG2_INTERFACE_INFO>(*data);
    if (!info || info->StationAddress == EFI_IPv4_ADDRESS{}) return EFI_NOT_READY;
    Trace("GetData DataSize=%d\n", size);
    auto routes = Pool<EFI_IP4_ROUTE_TABLE>::Allocate(info->RouteTableSize);
    if (!routes) return EFI_OUT_OF_RESOURCES;
    for (uint32_t i = 0; i < info->RouteTableSize; ++i) routes[i] = info->RouteTable[i];
    config = {info->StationAddress, info->SubnetMask, info->RouteTableSize, routes.Release()};
    Trace("DHCP(%s) -%r\n", Ucs2Field(BytesOf(info->Name)), EFI_SUCCESS);
    return EFI_SUCCESS;
}

EFI_STATUS RunDhcp(EFI_IP4_CONFIG2_PROTOCOL& ip, CABLE_IP_CONFIG& config) {
    const DataNotification policyChanges{ip, Ip4Config2DataTypePolicy, "Cable_Init EventPolicy=0x%x\n"};
    const DataNotification addressChanges{ip, Ip4Config2DataTypeInterfaceInfo, "Cable_Init EventInterfaceInfo=0x%x\n"};
    // Going through the static policy starts a new exchange even when there is a lease.
    for (const auto policy : {Ip4Config2PolicyStatic, Ip4Config2PolicyDhcp}) {
        Trace("SetData Status=%r\n", ip.SetData(&ip, Ip4Config2DataTypePolicy, sizeof policy, &policy));
    }

    EFI_STATUS status = EFI_NOT_READY;
    const bool ended = PollUntil(gBuildSettings.dhcpTimeoutSeconds * kMillisecondsPerSecond, [&] {
        StallMilliseconds(kPollIntervalMs);
        status = ReadLease(ip, config);
        return status != EFI_NOT_READY;
    });
    if (ended) return status;
    if (gNetWaitTurn && !gNetWaitTurn()) return EFI_ABORTED;  // Given up, before its time ran out.
    Trace("DHCP time out in %ds\n", gBuildSettings.dhcpTimeoutSeconds);
    return EFI_TIMEOUT;
}

EFI_STATUS Cable_DeviceHandle(VEXA_CABLE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
    return ListDevices(EFI_IP4_CONFIG2_PROTOCOL::kGuid, count, handles,
                       "Locate Handle Buffer support Ip4 Config2 = %r\n");
}

EFI_STATUS Cable_Init(VEXA_CABLE_PROTOCOL* self, EFI_HANDLE device, CABLE_IP_CONFIG* config) {
    if (!self || !device || !config) return EFI_INVALID_PARAMETER;
    void* ip = nullptr;
    EFI_STATUS status = gBS->OpenProtocol(device, &EFI_IP4_CONFIG2_PROTOCOL::kGuid, &ip, self->ImageHandle, device,
                                          EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_EXCLUSIVE);
    if (Failed(status, "Locate Ip4 Config2 Protocol Fail -%r\n")) return status;
    status = RunDhcp(*static_cast<EFI_IP4_CONFIG2_PROTOCOL*>(ip), *config);
    gBS->CloseProtocol(device, &EFI_IP4_CONFIG2_PROTOCOL::kGuid, self->ImageHandle, device);
    return status;
}

}  // namespace

VEXA_CABLE_PROTOCOL vexacable{
    .DeviceHandle = Cable_DeviceHandle,
    .Start = Cable_Init,
    .Stop = [](VEXA_CABLE_PROTOCOL*) { return EFI_SUCCESS; },
};
