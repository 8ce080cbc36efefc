// The IP Control Protocol (RFC 1332) with its DNS server options (RFC 1877).
#pragma once

#include "uefi/protocol/ip4.h"
#include "update/net/ppp/negotiation.h"

class Ipcp final : public PppNegotiation {
public:
    Ipcp(PppOutput& output, const EFI_IPv4_ADDRESS& primaryDns, const EFI_IPv4_ADDRESS& secondaryDns);

    const EFI_IPv4_ADDRESS& LocalAddress() const { return addresses_[0].value; }
    const EFI_IPv4_ADDRESS& PrimaryDns() const { return addresses_[1].value; }

private:
    struct Address {
        uint8_t option;
        const char* trace;  ///< Of the peer's address in its request.
        EFI_IPv4_ADDRESS value{};
        bool requested = true;
    };

    Bytes OwnOptions() override;
    void CheckRequest(Options options, Objections& objections) override;
    Bytes ApplyNak(Options options) override;
    bool ApplyReject(Options options) override;
    void InputOther(const PppPacket& packet) override;

    /// Null for an option of another type or length.
    Address* AddressOf(const PppOption& option);

    Address addresses_[3];
};
