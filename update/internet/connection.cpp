#include "update/internet/connection.h"

#include <algorithm>
#include <vector>

#include "uefi/base/pool.h"
#include "uefi/base/text.h"
#include "uefi/build_settings.h"
#include "update/net/trace.h"

namespace {

constexpr EFI_IPv4_ADDRESS kPointToPointMask{255, 255, 255, 255};
constexpr int kResolveTries = 3;

using Devices = std::vector<EFI_HANDLE>;

/// What a link gives the layers above it.
struct Link {
    size_t deviceIndex = 0;
    CABLE_IP_CONFIG config{};
    Pool<EFI_IP4_ROUTE_TABLE> routes;
    EFI_IPv4_ADDRESS dnsServer{};

    const CABLE_IP_CONFIG* Routes() const { return routes ? &config : nullptr; }
};

bool gConnected = false;
ConnectionType gType;
PPPOE_SERVICE* gPppoe;

/// The trace may show the status of a failure.
template <typename Protocol>
Devices ListedBy(Protocol& protocol, EFI_STATUS (*list)(Protocol*, size_t*, EFI_HANDLE**),
                 std::string_view failureTrace = {}) {
    Pool<EFI_HANDLE> handles;
    size_t count = 0;
    if (Failed(list(&protocol, &count, handles.Out()), failureTrace)) return {};
    return Devices(handles.Get(), handles.Get() + count);
}

/// Null when this layer has fewer devices than the link's, which each Connect refuses.
EFI_HANDLE DeviceOf(const Link& link, const Devices& devices) {
    return link.deviceIndex < devices.size() ? devices[link.deviceIndex] : nullptr;
}

/// Tries the first device, and the second when there are exactly two.
template <typename Attempt>
EFI_STATUS OnEitherDevice(const Devices& devices, Link& link, Attempt attempt) {
    if (devices.empty()) return EFI_NOT_FOUND;
    const EFI_STATUS status = attempt(devices[0]);
    if (status == EFI_SUCCESS || devices.size() != 2) return status;
    link.deviceIndex = 1;
    return attempt(devices[1]);
}

EFI_IPv4_ADDRESS PublicResolver() {
    EFI_IPv4_ADDRESS address{};
    vexahttp.HTTP_TextToIpv4(ToUcs2(gBuildSettings.dnsResolver).c_str(), &address);
    return address;
}

EFI_STATUS Resolve(const Link& link, const char* server) {
    EFI_HANDLE device = DeviceOf(link, ListedBy(vexadns, vexadns.DNSDeviceHandle));
    gDnsStationAddress = link.config.StationAddress;
    EFI_STATUS status = EFI_TIMEOUT;
    for (int tries = 0; tries < kResolveTries && status == EFI_TIMEOUT; ++tries) {
        gDnsServerAddress = tries == 0 ? link.dnsServer : PublicResolver();
        DNS_SESSION* session = nullptr;
        status = vexadns.DNSInit(&vexadns, &session, &link.config.SubnetMask);
        if (status == EFI_SUCCESS) status = vexadns.DNSConnect(&vexadns, device, link.Routes(), session);
        if (status == EFI_SUCCESS) status = vexadns.GetIPbyName(&vexadns, session, server);
    }
    return status == kUnusableDnsAnswer ? EFI_NOT_FOUND : status;
}

EFI_STATUS ReachServer(const Link& link, const char* server) {
    EFI_STATUS status = Resolve(link, server);
    if (EFI_ERROR(status)) return status;
    HTTP_SESSION* session = nullptr;
    status = vexahttp.HTTPInit(&vexahttp, &session, &link.config.StationAddress, &link.config.SubnetMask);
    if (EFI_ERROR(status)) return status;
    status = vexahttp.HTTPConnect(&vexahttp, DeviceOf(link, ListedBy(vexahttp, vexahttp.DeviceHandle)), link.Routes(),
                                  session);
    if (!EFI_ERROR(status)) vexahttp.Session = vexadownload.Session = session;
    return status;
}

EFI_STATUS ConnectByDhcp(const ConnectionSettings& settings) {
    Link link{.dnsServer = PublicResolver()};
    const EFI_STATUS status = OnEitherDevice(ListedBy(vexacable, vexacable.DeviceHandle), link, [&](EFI_HANDLE device) {
        return vexacable.Start(&vexacable, device, &link.config);
    });
    link.routes.Reset(link.config.RouteTable);
    return EFI_ERROR(status) ? status : ReachServer(link, settings.server);
}

void StoreAccountField(std::span<char> field, std::u16string_view text) {
    std::ranges::transform(text.substr(0, PPPOE_CONFIG::kMaximumAccountLength), field.begin(),
                           [](char16_t c) { return static_cast<char>(c); });
}

EFI_STATUS DialPppoe(EFI_HANDLE device, const ConnectionSettings& settings, Link& link) {
    PPPOE_CONFIG config{};
    StoreAccountField(config.Login_Name, settings.account);
    StoreAccountField(config.Login_Password, settings.password);
    EFI_STATUS status = vexapppoe.PPPOEInit(&vexapppoe, device, &gPppoe, &config);
    Wipe(MutableBytesOf(config));
    if (!EFI_ERROR(status)) status = vexapppoe.Discovery(&vexapppoe, gPppoe);
    if (!EFI_ERROR(status)) {
        status = vexapppoe.Session(&vexapppoe, gPppoe, &link.config.StationAddress, &link.dnsServer);
    }
    if (EFI_ERROR(status)) vexapppoe.Stop(&vexapppoe, std::exchange(gPppoe, nullptr));
    // A concentrator need not name a DNS server.
    if (link.dnsServer == EFI_IPv4_ADDRESS{}) link.dnsServer = PublicResolver();
    return status;
}

EFI_STATUS ConnectByPppoe(const ConnectionSettings& settings) {
    Link link{.config = {.SubnetMask = kPointToPointMask}};
    const EFI_STATUS status = OnEitherDevice(ListedBy(vexapppoe, vexapppoe.DeviceHandle), link,
                                             [&](EFI_HANDLE device) { return DialPppoe(device, settings, link); });
    return EFI_ERROR(status) ? status : ReachServer(link, settings.server);
}

EFI_STATUS ConnectByFixedAddress(const ConnectionSettings& settings) {
    Link link{.routes = Pool<EFI_IP4_ROUTE_TABLE>::Allocate(), .dnsServer = settings.dnsServer};
    if (!link.routes) return EFI_OUT_OF_RESOURCES;
    link.routes->GatewayAddress = settings.gateway;
    link.config = {settings.address, settings.subnetMask, 1, link.routes.Get()};
    const Devices devices =
        ListedBy(vexacable, vexacable.DeviceHandle, "Locate Handle Buffer support Ip4 Config = %r\n");
    return OnEitherDevice(devices, link, [&](EFI_HANDLE) { return ReachServer(link, settings.server); });
}

}  // namespace

EFI_STATUS NetUpdate_Connect(const ConnectionSettings& settings) {
    NetClient_Install(gImageHandle);
    NetUpdate_Disconnect();
    gType = settings.type;
    const EFI_STATUS status = gType == ConnectionType::Dhcp    ? ConnectByDhcp(settings)
                              : gType == ConnectionType::Pppoe ? ConnectByPppoe(settings)
                                                               : ConnectByFixedAddress(settings);
    gConnected = status == EFI_SUCCESS;
    if (!gConnected) NetUpdate_Disconnect();
    return status;
}

bool NetUpdate_IsConnected() { return gConnected; }

void NetUpdate_Disconnect() {
    if (std::exchange(gConnected, false)) {
        vexahttp.Disconnect(&vexahttp, vexahttp.Session);
        if (gType == ConnectionType::Dhcp) vexacable.Stop(&vexacable);
    }
    if (gPppoe) vexapppoe.Stop(&vexapppoe, std::exchange(gPppoe, nullptr));
    DNS_Close();
}
