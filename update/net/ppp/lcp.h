// The Link Control Protocol (RFC 1661).
#pragma once

#include "update/net/ppp/negotiation.h"

class Lcp final : public PppNegotiation {
public:
    /// Without an MRU that option is not sent.
    Lcp(PppOutput& output, std::optional<uint16_t> mru);

    /// PAP or CHAP, when the peer's last request asked for one.
    std::optional<PppProtocol> Authentication() const { return authentication_; }

    /// The payload is the protocol number and whatever came with it.
    void RejectProtocol(ByteView payload);

private:
    Bytes OwnOptions() override;
    void CheckRequest(Options options, Objections& objections) override;
    Bytes ApplyNak(Options options) override;
    bool ApplyReject(Options options) override;
    void InputOther(const PppPacket& packet) override;

    void CheckAuthentication(ByteView value, Objections& objections);
    void AnswerEcho(const PppPacket& packet);

    std::optional<uint16_t> mru_;
    std::optional<uint32_t> magicNumber_;
    std::optional<PppProtocol> authentication_;
};
