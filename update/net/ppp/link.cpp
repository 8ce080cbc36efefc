#include "update/net/ppp/link.h"

#include <bearssl_hash.h>

#include "update/net/trace.h"

namespace {

enum class PapCode : uint8_t { Request = 1, Ack, Nak };
enum class ChapCode : uint8_t { Challenge = 1, Response, Success, Failure };

constexpr unsigned kTicksPerRequest = 4;
constexpr unsigned kTicksPerPhase = 6 * kTicksPerRequest;

std::array<uint8_t, br_md5_SIZE> MD5_Digest(std::initializer_list<ByteView> pieces) {
    br_md5_context context;
    br_md5_init(&context);
    for (const ByteView piece : pieces) br_md5_update(&context, piece.data(), piece.size());
    std::array<uint8_t, br_md5_SIZE> digest;
    br_md5_out(&context, digest.data());
    Wipe(MutableBytesOf(context));
    return digest;
}

/// Empty for a state in which packets are ignored.
std::string_view LcpStateTrace(PppState state) {
    switch (state) {
        case PppState::Closing: return "LCP Closing State\n";
        case PppState::Stopping: return "LCP Stopping State\n";
        case PppState::ReqSent: return "LCP Req Sent State\n";
        case PppState::AckRcvd: return "LCP Ack Rcvd State\n";
        case PppState::AckSent: return "LCP Ack Sent State\n";
        case PppState::Opened: return "LCP Open State\nreceived LCP code is %d\n";
        default: return {};
    }
}

}  // namespace

PPP_SERVICE::PPP_SERVICE(PppOutput& output, const PPPOE_CONFIG& config)
    : output_(output),
      name_(ToBytes(ViewBytes(config.Login_Name, config.LoginNameLength))),
      password_(ViewBytes(config.Login_Password, config.LoginPasswordLength)),
      lcp_(output, config.SendMru ? std::optional{config.Mru} : std::nullopt),
      ipcp_(output, config.PrimaryDns, config.SecondaryDns) {
    Trace("PPP Environment Init\n");
}

void PPP_SERVICE::Start() {
    if (phase_ == Phase::Dead) Enter(Phase::Lcp);
}

void PPP_SERVICE::Enter(Phase phase) {
    constexpr std::string_view kStarts[] = {
        {},
        "!!PPP LCP Configure Request!!\n",
        "!!PPP PAP Configure Request!!\n",
        "!!PPP CHAP Configure Request!!\n",
        "!!PPP IPCP Configure Request!!\n",
        {},
    };
    Trace(kStarts[static_cast<size_t>(phase)]);
    phase_ = phase;
    ticksInPhase_ = 0;
    if (phase == Phase::Ipcp) ipcp_.Listen();
    PPP_CheckOutput();
}

void PPP_SERVICE::Advance() {
    if (phase_ == Phase::Lcp && lcp_.IsOpened()) {
        Trace("Set LCPCurrentState to OPEND\n");
        const auto authentication = lcp_.Authentication();
        Enter(!authentication ? Phase::Ipcp : *authentication == PppProtocol::Pap ? Phase::Pap : Phase::Chap);
    } else if (phase_ == Phase::Ipcp && ipcp_.IsOpened()) {
        Trace("IPCP Current State = OPENED\n");
        Enter(Phase::Up);
    }
    if (lcp_.HasEnded() || ipcp_.HasEnded()) failed_ = true;
}

void PPP_SERVICE::PPP_CheckOutput() {
    Trace("Check PPP Output\n");
    // Either of these may also have to agree anew after it was open.
    lcp_.Request();
    if (!lcp_.IsOpened()) return;
    ipcp_.Request();
    if (phase_ == Phase::Pap) PAP_Send_Authentication();
}

void PPP_SERVICE::Tick() {
    if (failed_ || phase_ == Phase::Dead) return;
    ++ticksInPhase_;
    if (phase_ != Phase::Up && ticksInPhase_ == kTicksPerPhase) {
        failed_ = true;
    } else if (ticksInPhase_ % kTicksPerRequest == 0) {
        PPP_CheckOutput();
    }
}

void PPP_SERVICE::PPP_Input(ByteView payload) {
    ByteReader in{payload};
    // IPv4 is the encapsulation driver's. Its number may come compressed to one byte.
    if (ByteReader{payload}.U8() == static_cast<uint8_t>(PppProtocol::Ipv4)) return;
    const PppProtocol protocol{in.Be16()};
    if (!in.Ok() || protocol == PppProtocol::Ipv4) return;

    const auto packet = ReadPppPacket(in.Rest());
    switch (protocol) {
        case PppProtocol::Lcp:
            if (packet) PPP_LCP_Interpret(*packet);
            break;
        case PppProtocol::Ipcp:
            if (packet) PPP_NCP_IP_Interpret(*packet);
            break;
        case PppProtocol::Pap:
            if (packet) PPP_PAP_Interpret(*packet);
            break;
        case PppProtocol::Chap:
            if (packet) PPP_CHAP_Interpret(*packet);
            break;
        default: lcp_.RejectProtocol(payload);
    }
    if (!failed_) Advance();
}

void PPP_SERVICE::PPP_LCP_Interpret(const PppPacket& packet) {
    Trace("LCPCurrentState = %x\nPPP_LCP_Interpret\n", lcp_.State());
    Trace(LcpStateTrace(lcp_.State()), packet.code);
    lcp_.Input(packet);
}

void PPP_SERVICE::PPP_NCP_IP_Interpret(const PppPacket& packet) {
    Trace("PPP NCP IP Interpret\n");
    if (ipcp_.State() == PppState::ReqSent) Trace("NCP_IP_Req_Sent_State\n");
    if (ipcp_.State() == PppState::AckSent) Trace("NCP_IP_Ack_Sent_State\n");
    ipcp_.Input(packet);
}

void PPP_SERVICE::PAP_Send_Authentication() {
    Trace("PAP Send Authentication\n");
    const auto nameLength = static_cast<uint8_t>(name_.size());
    const auto passwordLength = static_cast<uint8_t>(password_.Size());
    const auto data = SecretBytes::Joined({BytesOf(nameLength), name_, BytesOf(passwordLength), password_.View()});
    output_.Send(PppProtocol::Pap, PapCode::Request, output_.NextIdentifier(), data.View());
}

void PPP_SERVICE::PPP_PAP_Interpret(const PppPacket& packet) {
    Trace("PPP_PAP_Interpret\n");
    if (failed_ || phase_ != Phase::Pap) return;
    if (PapCode{packet.code} == PapCode::Nak) failed_ = true;
    if (PapCode{packet.code} != PapCode::Ack) return;
    Trace("Authentication Success\nIPCP CurrentState set to REQ_SENT\n");
    Enter(Phase::Ipcp);
}

void PPP_SERVICE::PPP_CHAP_Interpret(const PppPacket& packet) {
    Trace("PPP_CHAP_Interpret\n");
    if (failed_ || !lcp_.IsOpened()) return;
    const ChapCode code{packet.code};
    if (code == ChapCode::Challenge) PPP_CHAP_Response(packet);
    if (code == ChapCode::Success && phase_ == Phase::Chap) Enter(Phase::Ipcp);
    if (code == ChapCode::Failure) failed_ = true;
}

void PPP_SERVICE::PPP_CHAP_Response(const PppPacket& challenge) {
    ByteReader in{challenge.data};
    const ByteView value = in.Bytes(in.U8());
    if (value.empty()) return;
    const auto digest = MD5_Digest({BytesOf(challenge.identifier), password_.View(), value});
    output_.Send(PppProtocol::Chap, ChapCode::Response, challenge.identifier,
                 ByteWriter{}.U8(digest.size()).Append(digest).Append(name_).View());
}
