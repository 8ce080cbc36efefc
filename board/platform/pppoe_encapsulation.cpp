#include "board/platform/pppoe_encapsulation.h"

#include <algorithm>
#include <list>
#include <map>
#include <utility>

#include "uefi/base/bytes.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/ip4.h"
#include "uefi/protocol/simple_network.h"
#include "uefi/vendor/pppoe_data.h"

namespace board {
namespace {

using Network = EFI_SIMPLE_NETWORK_PROTOCOL;

constexpr uint16_t kEtherTypeIpv4 = 0x0800;
constexpr uint16_t kEtherTypeArp = 0x0806;
constexpr uint16_t kArpReply = 2;
constexpr size_t kArpKindSize = 6;
constexpr size_t kAddressesSize = 2 * sizeof(MacAddress);
constexpr size_t kEthernetHeaderSize = kAddressesSize + sizeof(uint16_t);

/// A frame that we sent, or answered ourselves, in place of one of the stack's, whose buffer it wants back.
struct Substitute {
    void* original;
    Bytes frame;
};

struct Interface {
    Network platform;
    std::list<Substitute> sending;
    Bytes arpReply;
};

std::map<Network*, Interface> gInterfaces;

const VexaPppoeData* SessionOn(const Network* network) {
    const auto* session = Locate<VexaPppoeData>();
    const bool isUp = session && session->Valid;
    return isUp && session->ClientAddress == ReadAt<MacAddress>(network->Mode->CurrentAddress) ? session : nullptr;
}

Bytes Wrap(const VexaPppoeData& session, ByteView packet) {
    ByteWriter out;
    out.Write(session.ServerAddress).Write(session.ClientAddress).Be16(session.EtherType);
    out.U8(session.VersionType).U8(session.Code).U16(session.SessionId);
    return out.Be16(static_cast<uint16_t>(sizeof session.PppProtocol + packet.size()))
        .Be16(session.PppProtocol)
        .Append(packet)
        .Take();
}

std::optional<Bytes> Unwrap(const VexaPppoeData& session, ByteView frame) {
    ByteReader in{frame};
    const ByteView addresses = in.Bytes(kAddressesSize);
    if (in.Be16() != session.EtherType || in.U8() != session.VersionType || in.U8() != session.Code)
        return std::nullopt;
    if (in.U16() != session.SessionId) return std::nullopt;
    ByteReader payload{in.Bytes(in.Be16())};
    if (payload.Be16() != session.PppProtocol) return std::nullopt;
    return ByteWriter{}.Append(addresses).Be16(kEtherTypeIpv4).Append(payload.Rest()).Take();
}

/// On a point-to-point link every other address is the concentrator.
Bytes AnswerArp(const VexaPppoeData& session, ByteView request) {
    ByteReader in{request};
    const ByteView kind = in.Bytes(kArpKindSize);
    in.Skip(sizeof kArpReply + sizeof(MacAddress));
    const auto sender = in.Read<EFI_IPv4_ADDRESS>();
    in.Skip(sizeof(MacAddress));
    const auto target = in.Read<EFI_IPv4_ADDRESS>();
    ByteWriter out;
    out.Write(session.ClientAddress).Write(session.ServerAddress).Be16(kEtherTypeArp).Append(kind).Be16(kArpReply);
    return out.Write(session.ServerAddress).Write(target).Write(session.ClientAddress).Write(sender).Take();
}

EFI_STATUS Transmit(Network* self, size_t headerSize, size_t size, void* buffer, EFI_MAC_ADDRESS* source,
                    EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
    Interface& interface = gInterfaces.at(self);
    const VexaPppoeData* session = SessionOn(self);
    ByteReader in{ViewBytes(buffer, size)};
    in.Skip(kAddressesSize);
    const uint16_t writtenType = in.Be16();
    const uint16_t type = headerSize > 0 && protocol ? *protocol : writtenType;
    if (!session || (type != kEtherTypeIpv4 && type != kEtherTypeArp)) {
        return interface.platform.Transmit(self, headerSize, size, buffer, source, destination, protocol);
    }
    if (type == kEtherTypeArp) {
        interface.arpReply = AnswerArp(*session, in.Rest());
        interface.sending.push_back({buffer});
        return EFI_SUCCESS;
    }
    Bytes& frame = interface.sending.emplace_back(Substitute{buffer, Wrap(*session, in.Rest())}).frame;
    const EFI_STATUS status =
        interface.platform.Transmit(self, 0, frame.size(), frame.data(), nullptr, nullptr, nullptr);
    if (EFI_ERROR(status)) interface.sending.pop_back();
    return status;
}

EFI_STATUS GetStatus(Network* self, uint32_t* interrupts, void** sentBuffer) {
    Interface& interface = gInterfaces.at(self);
    const EFI_STATUS status = interface.platform.GetStatus(self, interrupts, sentBuffer);
    if (EFI_ERROR(status) || !sentBuffer) return status;
    // When the device has nothing to return, this finds a frame that never went to it.
    const auto done = std::ranges::find_if(
        interface.sending, [&](const Substitute& substitute) { return substitute.frame.data() == *sentBuffer; });
    if (done == interface.sending.end()) return status;
    *sentBuffer = done->original;
    interface.sending.erase(done);
    return status;
}

EFI_STATUS Deliver(ByteView frame, size_t* headerSize, size_t* size, void* buffer, uint16_t* protocol) {
    if (std::exchange(*size, frame.size()) < frame.size()) return EFI_BUFFER_TOO_SMALL;
    CopyBytes({static_cast<uint8_t*>(buffer), frame.size()}, frame);
    if (headerSize) *headerSize = kEthernetHeaderSize;
    if (protocol) *protocol = ByteReader{frame.subspan(kAddressesSize)}.Be16();
    return EFI_SUCCESS;
}

EFI_STATUS Receive(Network* self, size_t* headerSize, size_t* size, void* buffer, EFI_MAC_ADDRESS* source,
                   EFI_MAC_ADDRESS* destination, uint16_t* protocol) {
    Interface& interface = gInterfaces.at(self);
    if (!interface.arpReply.empty()) {
        return Deliver(std::exchange(interface.arpReply, {}), headerSize, size, buffer, protocol);
    }
    const EFI_STATUS status = interface.platform.Receive(self, headerSize, size, buffer, source, destination, protocol);
    const VexaPppoeData* session = EFI_ERROR(status) ? nullptr : SessionOn(self);
    const auto inner = session ? Unwrap(*session, ViewBytes(buffer, *size)) : std::nullopt;
    return inner ? Deliver(*inner, headerSize, size, buffer, protocol) : status;
}

}  // namespace

void InstallPppoeEncapsulation() {
    for (EFI_HANDLE handle : HandlesWith<Network>()) {
        auto* network = ProtocolOn<Network>(handle);
        if (!gInterfaces.try_emplace(network, Interface{*network}).second) continue;
        network->GetStatus = GetStatus;
        network->Transmit = Transmit;
        network->Receive = Receive;
    }
}

}  // namespace board
