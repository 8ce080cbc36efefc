#include "update/net/ppp/lcp.h"

#include "update/net/transport.h"

namespace {

enum LcpOption : uint8_t {
    kMru = 1,
    kControlCharacterMap = 2,
    kAuthenticationProtocol = 3,
    kMagicNumber = 5,
    kProtocolFieldCompression = 7,
    kAddressFieldCompression = 8,
    kFcsAlternatives = 9,
};

constexpr uint8_t kChapWithMd5[] = {0xC2, 0x23, 5};
constexpr uint8_t kPap[] = {0xC0, 0x23};

}  // namespace

Lcp::Lcp(PppOutput& output, std::optional<uint16_t> mru)
    : PppNegotiation(output, PppProtocol::Lcp), mru_(mru), magicNumber_(Net_Random32()) {}

void Lcp::RejectProtocol(ByteView payload) {
    ByteReader in{payload};
    in.Skip(sizeof(PppProtocol) + sizeof(PppCode));
    Answer({.identifier = in.U8()}, PppCode::ProtocolReject, payload);
}

Bytes Lcp::OwnOptions() {
    Trace("PPP LCP Configure Request\nLCP Send Config Req\n");
    ByteWriter out;
    if (mru_) WritePppOption(out, kMru, ByteWriter{}.Be16(*mru_).View());
    if (magicNumber_) {
        magicNumber_ = Net_Random32();
        WritePppOption(out, kMagicNumber, ByteWriter{}.Be32(*magicNumber_).View());
    }
    return out.Take();
}

void Lcp::CheckRequest(Options options, Objections& objections) {
    Trace("LCP_Configure_Req_Check\n");
    authentication_.reset();
    for (const auto& [type, value] : options) {
        switch (type) {
            case kMru:
            case kControlCharacterMap:
            case kProtocolFieldCompression:
            case kAddressFieldCompression:
            case kFcsAlternatives: break;
            case kAuthenticationProtocol: CheckAuthentication(value, objections); break;
            case kMagicNumber:
                // Our own number means a looped-back link. The clock may well give the same one again.
                if (ByteReader{value}.Be32() == magicNumber_) {
                    WritePppOption(objections.naks, type, ByteWriter{}.Be32(~Net_Random32()).View());
                }
                break;
            default: WritePppOption(objections.rejects, type, value);
        }
    }
}

void Lcp::CheckAuthentication(ByteView value, Objections& objections) {
    if (SameBytes(value, kChapWithMd5)) {
        Trace("PPP_CHAP_PROTOCOL\n");
        authentication_ = PppProtocol::Chap;
    } else if (SameBytes(value, kPap)) {
        Trace("PPP_PAP_PROTOCOL\n");
        authentication_ = PppProtocol::Pap;
    } else {
        const bool otherChap = PppProtocol{ByteReader{value}.Be16()} == PppProtocol::Chap;
        WritePppOption(objections.naks, kAuthenticationProtocol, otherChap ? ByteView{kChapWithMd5} : ByteView{kPap});
    }
}

Bytes Lcp::ApplyNak(Options options) {
    for (const auto& [type, value] : options) {
        if (type != kMru || !mru_) continue;
        // Every request has a new magic number anyway, and PPPoE cannot carry a larger unit.
        const uint16_t suggested = ByteReader{value}.Be16();
        mru_ = suggested > 0 && suggested <= kPppoeMru ? std::optional{suggested} : std::nullopt;
    }
    return {};
}

bool Lcp::ApplyReject(Options options) {
    for (const PppOption& option : options) {
        if (option.type == kMru) mru_.reset();
        if (option.type == kMagicNumber) magicNumber_.reset();
    }
    return true;
}

void Lcp::InputOther(const PppPacket& packet) {
    switch (PppCode{packet.code}) {
        case PppCode::CodeReject: return GiveUp();
        case PppCode::EchoRequest: return AnswerEcho(packet);
        case PppCode::EchoReply: return IsOpened() ? void() : RejectCode(packet);
        case PppCode::DiscardRequest: return;
        default: return RejectCode(packet);
    }
}

void Lcp::AnswerEcho(const PppPacket& packet) {
    ByteReader in{packet.data};
    const bool loopedBack = in.Be32() == magicNumber_;
    if (HasEnded() || !in.Ok() || loopedBack) return;
    Trace("LCP Send Echo Reply\n");
    Answer(packet, PppCode::EchoReply, ByteWriter{}.Be32(magicNumber_.value_or(0)).Append(in.Rest()).View());
}
