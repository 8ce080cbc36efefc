// The DNS client: one query and one answer over UDP. The caller decides about retries.
#include <memory>

#include "uefi/build_settings.h"
#include "uefi/protocol/udp4.h"
#include "update/net/dns_message.h"
#include "update/net/transport.h"

EFI_IPv4_ADDRESS gDnsStationAddress;
EFI_IPv4_ADDRESS gDnsServerAddress;
EFI_IPv4_ADDRESS gResolvedAddress;

struct DNS_SESSION {
    EFI_HANDLE agent;
    EFI_UDP4_CONFIG_DATA config;
    ServiceChild<EFI_UDP4_PROTOCOL> udp;
};

namespace {

constexpr uint16_t kDnsPort = 53;
constexpr uint8_t kTimeToLive = 64;
constexpr uint64_t kTimeoutMs = 10'000;

constexpr ChildTraces kUdpTraces{
    .locate = {"Locate Udp4 Binding Protocol\n", "Locate Udp4 Binding Protocol Fail\n"},
    .create = {"Create Udp Instance\n", "Create Udp Instance Fail\n", "Udp4pack->UdpInstanceHandle=%x\n"},
    .open = {"Open Udp Protocol\n", "Open Udp Protocol Fail Status = %r\n"},
    .closed = "Debug: Close UDP4 Protocol\ngBS->CloseProtocol(Udp4) = %r\n",
    .destroyed = "Debug: Destroy child\nUdpSb->DestroyChild() = %r\n",
    .destroyedWell = "Debug: Destroy child success\n",
};

std::unique_ptr<DNS_SESSION> gSession;

using UdpRequest = EFI_STATUS (*)(EFI_UDP4_PROTOCOL*, EFI_UDP4_COMPLETION_TOKEN*);

/// Queues the token and waits for it, which completes it unless the time runs out. It is never left queued. The trace
/// shows why the token's event could not be made.
EFI_STATUS Complete(EFI_UDP4_PROTOCOL* udp, UdpRequest request, EFI_UDP4_COMPLETION_TOKEN& token,
                    std::string_view noEvent, bool& completed) {
    completed = false;
    Completion completion;
    if (Failed(completion.Created(), noEvent)) return completion.Created();
    completion.Arm(token);
    const EFI_STATUS status = request(udp, &token);
    if (EFI_ERROR(status)) return status;
    completed = completion.Wait(udp, kTimeoutMs);
    if (completed) return token.Status;
    udp->Cancel(udp, &token);
    return token.Status == EFI_SUCCESS ? EFI_SUCCESS : EFI_TIMEOUT;
}

EFI_STATUS DNSTransmit(DNS_SESSION& session, Bytes& query) {
    Trace("DNS TransferData = %a\nUdp4Pack->TxData.DataLength = %d\n", HexText(query), query.size());
    const EFI_UDP4_CONFIG_DATA& config = session.config;
    EFI_UDP4_SESSION_DATA ends{config.StationAddress, config.StationPort, config.RemoteAddress, config.RemotePort};
    const auto size = static_cast<uint32_t>(query.size());
    EFI_UDP4_TRANSMIT_DATA data{
        .UdpSessionData = &ends, .DataLength = size, .FragmentCount = 1, .FragmentTable = {{size, query.data()}}};
    EFI_UDP4_COMPLETION_TOKEN token{.Packet = {.TxData = &data}};
    bool completed = false;
    const EFI_STATUS status = Complete(session.udp.Get(), session.udp->Transmit, token,
                                       "CreateEvent TransmitCallback error, Status = %r\n", completed);
    Trace("Udp4Pack->TransmitToken.Status = %r\n", status);
    if (completed) Trace("Udp4Pack->TxFlag set\n");
    return status;
}

EFI_STATUS UDPReceive(DNS_SESSION& session, Bytes& datagram) {
    Trace("UDPReceive()\n");
    EFI_UDP4_COMPLETION_TOKEN token{};
    bool completed = false;
    const EFI_STATUS status = Complete(session.udp.Get(), session.udp->Receive, token,
                                       "CreateEvent ReceiveCallback error, Status = %r\n", completed);
    Trace("Udp4pack->ReceiveToken.Status = %r\n", token.Status);
    if (completed) Trace("UDP DEBUG: Rx Flag is set\n");
    if (Failed(status, completed ? "Fail x\n" : "DNSReceive failed: %r\n")) return status;
    const EFI_UDP4_RECEIVE_DATA& data = *token.Packet.RxData;
    ByteWriter whole;
    for (const auto& fragment : std::span{&data.FragmentTable[0], data.FragmentCount}) {
        whole.Append(ViewBytes(fragment.FragmentBuffer, fragment.FragmentLength));
    }
    gBS->SignalEvent(data.RecycleSignal);
    datagram = whole.Take();
    Trace("RxData size = %d\nRxData = %a\n", datagram.size(), HexText(datagram));
    return EFI_SUCCESS;
}

EFI_STATUS DNSDeviceHandle(VEXA_DNS_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
    return ListDevices(EFI_UDP4_PROTOCOL::kServiceGuid, count, handles, "DNS : Locate Handle Buffer = %r\n");
}

EFI_STATUS DNSInit(VEXA_DNS_PROTOCOL* self, DNS_SESSION** session, const EFI_IPv4_ADDRESS* subnetMask) {
    Trace("DNS Init Start\n");
    gSession = std::make_unique<DNS_SESSION>();
    gSession->agent = self->ImageHandle;
    gSession->config = {.AcceptBroadcast = true,
                        .AllowDuplicatePort = true,
                        .TimeToLive = kTimeToLive,
                        .StationAddress = gDnsStationAddress,
                        .SubnetMask = *subnetMask,
                        .RemoteAddress = gDnsServerAddress,
                        .RemotePort = kDnsPort};
    *session = gSession.get();
    return EFI_SUCCESS;
}

EFI_STATUS DNSConnect(VEXA_DNS_PROTOCOL*, EFI_HANDLE device, const CABLE_IP_CONFIG* routes, DNS_SESSION* session) {
    Trace("DNS Connect start\n");
    if (!device) return EFI_ABORTED;
    auto& udp = session->udp;
    Trace("Open UDP4 Protocol\nDeviceHandle=%x\n", device);
    EFI_STATUS status = udp.Open(device, session->agent, kUdpTraces);
    if (Failed(status, "Open Udp4 Protocol Fail\n")) return status;
    // The tokens' events are made for each transfer, which traces a failure to make one.
    Trace("Initialize UDP4 Instance Data\n");

    Trace("Configure UDP4 Instance\n");
    TraceAddress("SubnetMask = %d.%d.%d.%d \n", session->config.SubnetMask);
    status = udp->Configure(udp.Get(), &session->config);
    if (Failed(status, "UDP Configure Fail\nConfigure UDP4 Instance Fail\n")) return status;

    if (routes) {
        Trace("DNS Route\n");
        status = AddRoutes(udp.Get(), RoutesOf(routes), "Udp Add Route Fail, Status = %r\n");
        if (Failed(status, "DNS add route table fail\n")) return status;
    }
    status = udp->GetModeData(udp.Get(), &session->config, nullptr, nullptr, nullptr);
    Trace("DNSptr->Udp4CfgData->StationPort=%d\n", session->config.StationPort);
    return status;
}

EFI_STATUS DNS_GetIPbyName(VEXA_DNS_PROTOCOL*, DNS_SESSION* session, const char* hostName) {
    const auto transactionId = static_cast<uint16_t>(Net_Random32());
    Trace("DNS_GetIPbyName TransactionID = %X\n", transactionId);
    auto query = DNS_BuildQuery(transactionId, hostName);
    if (!query || !session->udp) return EFI_INVALID_PARAMETER;

    EFI_STATUS status = DNSTransmit(*session, *query);
    if (Failed(status, "DNSTransmit Fail\n")) return status;
    Trace("DNS Receive\n");
    Bytes answer;
    status = UDPReceive(*session, answer);
    if (Failed(status, "DNS Receive Fail: %r\n")) return status;

    const auto address = DNS_CheckAnswer(*query, answer);
    if (!address) return kUnusableDnsAnswer;
    TraceAddress("RemoteIP = %d.%d.%d.%d\n", *address);
    gResolvedAddress = *address;
    return EFI_SUCCESS;
}

EFI_STATUS DNS_GetIdxIPbyName(VEXA_DNS_PROTOCOL* self, DNS_SESSION* session) {
    return DNS_GetIPbyName(self, session, gBuildSettings.downloadServer);
}

}  // namespace

void DNS_Close() { gSession.reset(); }

VEXA_DNS_PROTOCOL vexadns{
    .DNSDeviceHandle = DNSDeviceHandle,
    .DNSInit = DNSInit,
    .DNSConnect = DNSConnect,
    .GetIPbyName = DNS_GetIPbyName,
    .GetIdxIPbyName = DNS_GetIdxIPbyName,
};
