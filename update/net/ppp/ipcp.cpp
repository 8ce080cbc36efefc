#include "update/net/ppp/ipcp.h"

#include "update/net/trace.h"

namespace {

enum IpcpOption : uint8_t { kIpAddress = 3, kPrimaryDns = 129, kSecondaryDns = 131 };

}  // namespace

Ipcp::Ipcp(PppOutput& output, const EFI_IPv4_ADDRESS& primaryDns, const EFI_IPv4_ADDRESS& secondaryDns)
    : PppNegotiation(output, PppProtocol::Ipcp),
      addresses_{{kIpAddress, "PPPoE NCP_IP_ADDRESS IP = %d.%d.%d.%d\n"},
                 {kPrimaryDns, "PPPoE NCP_PRIMARY_DNS_ADDRESS IP = %d.%d.%d.%d\n", primaryDns},
                 {kSecondaryDns, "PPPoE NCP_SECONDARY_DNS_ADDRESS IP = %d.%d.%d.%d\n", secondaryDns}} {}

Ipcp::Address* Ipcp::AddressOf(const PppOption& option) {
    for (Address& address : addresses_) {
        if (address.option == option.type && option.value.size() == sizeof address.value) return &address;
    }
    return nullptr;
}

Bytes Ipcp::OwnOptions() {
    Trace("NCP_IP_Send_Config_Req\n");
    ByteWriter out;
    for (const Address& address : addresses_) {
        if (address.requested) WritePppOption(out, address.option, address.value);
    }
    return out.Take();
}

void Ipcp::CheckRequest(Options options, Objections& objections) {
    Trace("NCP_Configure_Req_Check\n");
    for (const PppOption& option : options) {
        // These are the peer's own addresses. A zero DNS address asks us for one, and we have none to give.
        const Address* known = AddressOf(option);
        const auto value = ByteReader{option.value}.Read<EFI_IPv4_ADDRESS>();
        if (known) TraceAddress(known->trace, value);
        if (!known || (option.type != kIpAddress && value == EFI_IPv4_ADDRESS{})) {
            WritePppOption(objections.rejects, option.type, option.value);
        }
    }
}

Bytes Ipcp::ApplyNak(Options options) {
    ByteWriter unwanted;
    for (const PppOption& option : options) {
        if (Address* address = AddressOf(option)) {
            CopyBytes(address->value, option.value);
        } else {
            WritePppOption(unwanted, option.type, option.value);
        }
    }
    return unwanted.Take();
}

bool Ipcp::ApplyReject(Options options) {
    Trace("NCP_IP_Configure_Reject_Check\n");
    size_t length = 0;
    for (const PppOption& option : options) length += option.Size();
    EFI_STATUS status = EFI_SUCCESS;
    size_t index = 0;
    for (const PppOption& option : options) {
        if (option.type == kIpAddress) {
            Trace("[NCP_IP_Configure_Reject_Check] NCP_IP_ADDRESS, Index = %x, ALLTypeLength = %x\n", index, length);
            status = EFI_UNSUPPORTED;
            break;
        }
        if (Address* address = AddressOf(option)) address->requested = false;
        index += option.Size();
    }
    Trace("[NCP_IP_Configure_Reject_Check] Status = %x\n", status);
    return !EFI_ERROR(status);
}

void Ipcp::InputOther(const PppPacket& packet) {
    if (!HasEnded() || PppCode{packet.code} != PppCode::EchoReply) RejectCode(packet);
}
