/*
 * Plays the DHCP, DNS and HTTP servers inside the test process by filling in UEFI protocol tables.
 * Service bindings create protocol children on demand, and the UDP and TCP ones read one shared
 * state, so a test can switch a fault on between two requests. Both prepare their reply when the
 * client transmits and hand it over when the client posts a receive. A silent server leaves the
 * receive token unsignalled, so the client has to end the wait itself. Constructors and
 * destructors count the live UDP and TCP children, which shows a test whether any leaked.
 */
#include "tests/update/fake_network.h"

#include <algorithm>

#include "uefi/base/event.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/ip4_config2.h"
#include "uefi/protocol/managed_network.h"
#include "uefi/protocol/service_binding.h"
#include "uefi/protocol/tcp4.h"
#include "uefi/protocol/udp4.h"

namespace {

FakeNetwork gNetwork;
bool gExchangeLost = false;

// The status is stored before the event is signalled, because the signal may run a notify function
// that reads it at once.
template <typename Token>
EFI_STATUS Complete(Token& token, EFI_STATUS status = EFI_SUCCESS) {
    token.Status = status;
    return gBS->SignalEvent(token.Event);
}

// Takes any arguments, so it fits every slot. It signals no token: a receive that ends here is
// accepted but never completes.
constexpr auto kSucceed = [](auto...) { return EFI_SUCCESS; };

ByteView Contents(const EFI_NETWORK_FRAGMENT& fragment) {
    return ViewBytes(fragment.FragmentBuffer, fragment.FragmentLength);
}

// Follows the UEFI size protocol: the needed size is always written back, and a smaller buffer
// gets EFI_BUFFER_TOO_SMALL with its data untouched. A lost exchange still succeeds but reports
// the address 0.0.0.0.
EFI_STATUS GetLease(EFI_IP4_CONFIG2_PROTOCOL*, EFI_IP4_CONFIG2_DATA_TYPE, size_t* size, void* data) {
    EFI_IP4_CONFIG2_INTERFACE_INFO info{};
    if (!gExchangeLost) info.StationAddress = {192, 0, 2, 100};
    if (std::exchange(*size, sizeof info) < sizeof info) return EFI_BUFFER_TOO_SMALL;
    std::memcpy(data, &info, sizeof info);
    return EFI_SUCCESS;
}

// Choosing the DHCP policy counts as one exchange. With lostExchanges at 1, the first call marks
// the exchange lost and subtracts 1; the next finds 0, clears the mark and subtracts 0, so the
// count never drops below zero.
constexpr auto kSetPolicy = [](auto*, auto, size_t, auto* policy) {
    if (*static_cast<const EFI_IP4_CONFIG2_POLICY*>(policy) == Ip4Config2PolicyDhcp) {
        gExchangeLost = gNetwork.lostExchanges > 0;
        gNetwork.lostExchanges -= gExchangeLost;
    }
    return EFI_SUCCESS;
};

EFI_IP4_CONFIG2_PROTOCOL gConfiguration{kSetPolicy, GetLease, kSucceed, kSucceed};

struct Udp : EFI_UDP4_PROTOCOL {
    using Protocol = EFI_UDP4_PROTOCOL;

    Udp() : Protocol{kSucceed, kSucceed, nullptr, kSucceed, Ask, Answer, kSucceed, kSucceed} {
        ++gNetwork.openUdpChildren;
    }
    ~Udp() { --gNetwork.openUdpChildren; }

    // Builds the reply from the query: its identifier, new flags, one question, an answer count of
    // 1 or 0, then the rest of the query from offset 8. The query must therefore be a whole DNS
    // message with a single question.
    static EFI_STATUS Ask(Protocol* self, EFI_UDP4_COMPLETION_TOKEN* token) {
        const bool known = gNetwork.dns == FakeNetwork::Dns::Answers;
        const ByteView query = Contents(token->Packet.TxData->FragmentTable[0]);
        gNetwork.resolversAsked.push_back(token->Packet.TxData->UdpSessionData->DestinationAddress.back());
        ByteWriter out;
        out.Append(query.first(2)).Be16(known ? 0x8180 : 0x8183).Be16(1).Be16(known).Append(query.subspan(8));
        // The record's name is a pointer to offset 12, where the question's name starts. Its data
        // C0000250 is the address 192.0.2.80.
        if (known) out.Be16(0xC00C).Be16(1).Be16(1).Be32(0).Be16(4).Be32(0xC0000250);
        static_cast<Udp*>(self)->answer = out.Take();
        return Complete(*token);
    }

    // The packet handed out points into this child's own answer, so it is valid only until the
    // next Ask or the end of the child.
    static EFI_STATUS Answer(Protocol* self, EFI_UDP4_COMPLETION_TOKEN* token) {
        if (gNetwork.dns == FakeNetwork::Dns::Silent) return EFI_SUCCESS;
        Udp& udp = *static_cast<Udp*>(self);
        udp.data = {.RecycleSignal = udp.recycle.Get(),
                    .FragmentCount = 1,
                    .FragmentTable = {{static_cast<uint32_t>(udp.answer.size()), udp.answer.data()}}};
        token->Packet.RxData = &udp.data;
        return Complete(*token);
    }

    Bytes answer;
    Event recycle = Event::Timer();
    EFI_UDP4_RECEIVE_DATA data{};
};

struct Tcp : EFI_TCP4_PROTOCOL {
    using Protocol = EFI_TCP4_PROTOCOL;
    static constexpr auto kComplete = [](Protocol*, auto* token) { return Complete(token->CompletionToken); };

    Tcp() : Protocol{nullptr, kSucceed, kSucceed, kComplete, nullptr, Request, Respond, kComplete, nullptr, kSucceed} {
        ++gNetwork.openTcpChildren;
    }
    ~Tcp() { --gNetwork.openTcpChildren; }

    static EFI_STATUS Request(Protocol* self, EFI_TCP4_IO_TOKEN* token) {
        Tcp& tcp = *static_cast<Tcp*>(self);
        const ByteView bytes = Contents(token->Packet.TxData->FragmentTable[0]);
        // sizeof "GET" is 4 with the terminating zero, which skips the method and the space after
        // it. "GET /pub/new.zip HTTP/1.1" leaves "/pub/new.zip" as the key.
        const std::string request{bytes.begin() + sizeof "GET", bytes.end()};
        const auto file = gNetwork.files.find(request.substr(0, request.find(' ')));
        const bool found = file != gNetwork.files.end();
        const Bytes body = found ? file->second : Bytes{};
        const std::string header = Format("HTTP/1.1 %d\r\nContent-Length: %d\r\n\r\n", found ? 200 : 404, body.size());
        if (tcp.response.empty()) tcp.response = ByteWriter{}.Append(BytesOfElements(header)).Append(body).Take();
        tcp.headerSize = header.size();
        // Content-Length still counts the dropped byte, so the client sees the connection end one
        // byte early.
        if (gNetwork.server == FakeNetwork::Server::CutsTheBody) tcp.response.pop_back();
        return Complete(token->CompletionToken);
    }

    // Hands over the next piece of the response; once everything is sent, a receive gets
    // EFI_CONNECTION_FIN. When dripping with a 38-byte header, the first receive is limited to
    // those 38 bytes and completes at once, and each later one copies a single byte and completes
    // when the timer fires.
    static EFI_STATUS Respond(Protocol* self, EFI_TCP4_IO_TOKEN* token) {
        if (gNetwork.server == FakeNetwork::Server::Silent) return EFI_SUCCESS;
        Tcp& tcp = *static_cast<Tcp*>(self);
        const bool dripping = gNetwork.server == FakeNetwork::Server::Drips && tcp.sent < tcp.response.size();
        const bool drips = dripping && tcp.sent >= tcp.headerSize;
        if (drips && tcp.sent - tcp.headerSize >= gNetwork.drippedUntilSilent) return EFI_SUCCESS;
        const size_t limit = drips ? 1 : dripping ? tcp.headerSize - tcp.sent : tcp.response.size();
        EFI_TCP4_RECEIVE_DATA& data = *token->Packet.RxData;
        data.DataLength =
            CopyBytes({static_cast<uint8_t*>(data.FragmentTable[0].FragmentBuffer), data.DataLength},
                      ByteView{tcp.response}.subspan(tcp.sent).first(std::min(limit, tcp.response.size() - tcp.sent)));
        tcp.sent += data.DataLength;
        if (!drips) {
            StallMilliseconds(1);
            return Complete(token->CompletionToken, data.DataLength > 0 ? EFI_SUCCESS : EFI_CONNECTION_FIN);
        }
        tcp.dripping = token;
        return tcp.drip.StartOnce(gNetwork.dripIntervalMs);
    }

    static void Dripped(EFI_EVENT, void* self) {
        // The pending token is cleared before its event is signalled, so a receive posted from the
        // notify function can store its own token here.
        Complete(std::exchange(static_cast<Tcp*>(self)->dripping, nullptr)->CompletionToken);
    }

    Bytes response;
    size_t headerSize = 0;
    size_t sent = 0;
    // Closed with the child, which aborts the token that waits for it.
    EFI_TCP4_IO_TOKEN* dripping = nullptr;
    Event drip = Event::Timer(Dripped, this);
};

/// A wire on which no PPPoE access concentrator answers.
struct Mnp : EFI_MANAGED_NETWORK_PROTOCOL {
    using Protocol = EFI_MANAGED_NETWORK_PROTOCOL;
    static constexpr size_t kEthernetHeaderSize = 14;
    static constexpr uint8_t kAddress[] = {2, 0, 0, 0, 0, 9};

    Mnp() : Protocol{GetModeData, kSucceed, nullptr, nullptr, Transmit, kSucceed, kSucceed, kSucceed} {}

    static EFI_STATUS GetModeData(Protocol*, EFI_MANAGED_NETWORK_CONFIG_DATA*, EFI_SIMPLE_NETWORK_MODE* mode) {
        *mode = {.MediaHeaderSize = kEthernetHeaderSize};
        CopyBytes(MutableBytesOf(mode->CurrentAddress), kAddress);
        return EFI_SUCCESS;
    }

    static EFI_STATUS Transmit(Protocol*, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token) { return Complete(*token); }
};

/// IPv4 is opened beside the managed network, and nothing else is asked of it.
struct Ip4 : EFI_IP4_PROTOCOL {};

// One binding per child type. Destroying a child takes its protocol off the handle before the
// memory is freed.
template <typename Child>
EFI_SERVICE_BINDING_PROTOCOL gBinding{
    [](EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE* handle) { return Install(*handle, *new Child); },
    [](EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE handle) {
        Child* child = ProtocolOn<Child>(handle);
        const EFI_STATUS status = Uninstall(handle, *child);
        delete child;
        return status;
    },
};

}  // namespace

// Each call makes a new device handle, but all of them share one configuration protocol and one
// state, so a lost exchange is used up by whichever interface asks first.
FakeNetwork& AddFakeNetwork() {
    EFI_HANDLE device = InstallOnNewHandle(gConfiguration);
    Install(device, Udp::kServiceGuid, &gBinding<Udp>);
    Install(device, Tcp::kServiceGuid, &gBinding<Tcp>);
    Install(device, Mnp::kServiceGuid, &gBinding<Mnp>);
    Install(device, Ip4::kServiceGuid, &gBinding<Ip4>);
    return gNetwork;
}
