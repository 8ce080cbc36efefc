#include "update/net/transport.h"

bool (*gNetWaitTurn)() = nullptr;

EFI_STATUS ListDevices(const EFI_GUID& service, size_t* count, EFI_HANDLE** handles, const char* failureMessage) {
    const EFI_STATUS status = gBS->LocateHandleBuffer(ByProtocol, &service, nullptr, count, handles);
    Failed(status, failureMessage);
    return status;
}

uint32_t Net_Random32() {
    constexpr int kYearShift = 7;
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    const uint8_t fields[] = {static_cast<uint8_t>(~now.Hour), now.Day, now.Minute, now.Second};
    return ByteReader{fields}.Be32() ^ (uint32_t{now.Year} << kYearShift) ^ now.Nanosecond;
}

std::vector<EFI_IP4_ROUTE_TABLE> RoutesOf(const CABLE_IP_CONFIG* config) {
    if (!config) return {};
    return {config->RouteTable, config->RouteTable + config->RouteTableSize};
}

void TraceRoute(const EFI_IP4_ROUTE_TABLE& route) {
    const auto& [subnet, mask, gateway] = route;
    for (size_t i = 0; i < gateway.size(); ++i) {
        Trace("SubnetAddress[%x]=%x\nSubnetMask[%x]=%x\nGatewayAddress[%x]=%x\n", i, subnet[i], i, mask[i], i,
              gateway[i]);
    }
}
