#include "update/net/ppp/pppoe_client.h"

#include <algorithm>

#include "update/net/trace.h"

namespace {

constexpr unsigned kMaximumRetries = 5;

/// What the timer traces of a discovery request that is still unanswered: each tick, a repeat, and giving up.
struct RepeatTraces {
    std::string_view tick, sending, exceeded;
};

constexpr RepeatTraces kPadiRepeats{
    "PPPOE Debug Message:Timing State PADI\n",
    "PPPOE Debug Message:sending PADI\n",
    "PPPOE Debug Message:PADI retries exceeded\n",
};
constexpr RepeatTraces kPadrRepeats{
    "PPPOE Debug Message:Timing State PADR\n",
    "PPPOE Debug Message:sending PADR\n",
    "PPPOE Debug Message:PADR retries exceeded\n",
};

}  // namespace

/// The tags of a PADO or PADS.
struct PppoeClient::Offer {
    explicit Offer(const std::vector<Tag>& tags) {
        for (const auto& [type, value] : tags) {
            switch (type) {
                case TagType::ServiceName: serviceNames.push_back(value); break;
                case TagType::AcName: hasAcName = true; break;
                case TagType::HostUniq: hostUniq = value; break;
                case TagType::AcCookie: cookie = ToBytes(value); break;
                case TagType::ServiceNameError: error = "Service-Name-Error"; break;
                case TagType::AcSystemError: error = "AC-System-Error"; break;
                case TagType::GenericError: error = "Generic-Error"; break;
                default: break;
            }
        }
    }

    /// Each trace is of an answer to another request: one of the tag's length, and one of its value and ours.
    bool Answers(uint32_t request, std::string_view wrongLength, std::string_view mismatch) const {
        if (!hostUniq) return Refuse("HaveHostUniq = 0\n");
        if (hostUniq->size() != sizeof request) return Refuse(wrongLength, hostUniq->size());
        return SameBytes(*hostUniq, BytesOf(request)) || Refuse(mismatch, LoadLittleEndian(*hostUniq), request);
    }

    std::vector<ByteView> serviceNames;
    bool hasAcName = false;
    std::optional<ByteView> hostUniq;
    std::optional<Bytes> cookie;
    const char* error = nullptr;
};

PppoeClient::PppoeClient(EthernetPort& port, const PPPOE_CONFIG& config)
    : port_(port),
      serviceName_(ToBytes(ViewBytes(config.ServiceName, config.ServiceNameLength))),
      ppp_(*this, config) {}

void PppoeClient::StartDiscovery() {
    state_ = State::PadiSent;
    retries_ = 0;
    PPPOE_SendPADI();
}

void PppoeClient::PPPOETerminate() {
    Trace("PPPOETerminate\n");
    if (state_ == State::Idle) return Trace("PPPOE Current State is IDLE\n");
    if (state_ == State::Session) PPPOE_SendPADT(sessionId_);
    state_ = State::Idle;
    cookie_.reset();
    Trace("PPPOEState set to IDLE\n");
}

void PppoeClient::PPPOE_TimerCallback() {
    switch (state_) {
        case State::PadiSent: return Repeat(&PppoeClient::PPPOE_SendPADI);
        case State::PadrSent: return Repeat(&PppoeClient::PPPOE_SendPADR);
        case State::Session: return ppp_.Tick();
        default: return Trace("PPPOE Debug Message:strange state %d\n", state_);
    }
}

void PppoeClient::Repeat(void (PppoeClient::*send)()) {
    const RepeatTraces& traces = state_ == State::PadiSent ? kPadiRepeats : kPadrRepeats;
    Trace(traces.tick);
    if (retries_++ == kMaximumRetries) {
        Trace(traces.exceeded);
        return PPPOETerminate();
    }
    Trace(traces.sending);
    (this->*send)();
}

void PppoeClient::PPPOE_Send_Frame(const MacAddress& destination, PppoeCode code, uint16_t sessionId,
                                   ByteView payload) {
    const uint16_t etherType = code == PppoeCode::Session ? kEtherTypePppoeSession : kEtherTypePppoeDiscovery;
    const PppoeFrame frame{destination, port_.Address(), etherType, code, sessionId, payload};
    TraceSentFrame(frame);
    port_.Transmit(WritePppoeFrame(frame));
}

void PppoeClient::SendPppFrame(ByteView payload) { PPPOE_Send_Frame(server_, PppoeCode::Session, sessionId_, payload); }

void PppoeClient::PPPOE_SendPADI() {
    Trace("PPPOE PADI\n");
    ByteWriter tags;
    PPPOE_AddTag(tags, TagType::ServiceName, serviceName_);
    PPPOE_AddTag(tags, TagType::HostUniq, BytesOf(++hostUniq_));
    PPPOE_Send_Frame(kBroadcastMac, PppoeCode::Padi, 0, tags.View());
}

void PppoeClient::PPPOE_SendPADR() {
    Trace("PPPOE PADR\n");
    ByteWriter tags;
    // Also an empty one: concentrators ignore a request without this tag (RFC 2516, section 5.3).
    PPPOE_AddTag(tags, TagType::ServiceName, serviceName_);
    PPPOE_AddTag(tags, TagType::HostUniq, BytesOf(++hostUniq_));
    if (cookie_) PPPOE_AddTag(tags, TagType::AcCookie, *cookie_);
    PPPOE_Send_Frame(server_, PppoeCode::Padr, 0, tags.View());
}

void PppoeClient::PPPOE_SendPADT(uint16_t sessionId) {
    Trace("PPPOE PADT\n");
    PPPOE_Send_Frame(server_, PppoeCode::Padt, sessionId, {});
}

void PppoeClient::Receive_PPPOE_Frame(ByteView bytes) {
    Trace("PPPOE Input Frame\n");
    TraceReceivedFrame(bytes);
    const auto frame = ReadPppoeFrame(bytes);
    if (!frame) return;
    if (frame->etherType == kEtherTypePppoeDiscovery) {
        PPPOE_ReceiveDiscovery(*frame);
    } else {
        PPPOE_ReceiveSession(*frame);
    }
}

bool PppoeClient::Expects(State state, const PppoeFrame& frame, std::string_view broadcastTrace) {
    if (frame.destination == kBroadcastMac) return Refuse(broadcastTrace);
    if (state_ != state) return Refuse("State Error: %d\n", state_);
    return state == State::PadiSent || frame.source == server_ || Refuse("Packet not from expected server\n");
}

bool PppoeClient::PPPOE_ReceiveDiscovery(const PppoeFrame& frame) {
    // A confirmation sent to everyone is traced as an offer would be.
    constexpr std::string_view kPadoToAll = "PADO Destion is broadcast address\n";
    Trace("Receive Discovery Session\n");
    const auto tags = ReadTags(frame.payload);
    if (!tags) return Refuse("Tags is Invalid\n");
    switch (frame.code) {
        case PppoeCode::Pado:
            return Expects(State::PadiSent, frame, kPadoToAll) && PPPOE_ReceivePADO(frame, Offer{*tags});
        case PppoeCode::Pads:
            return Expects(State::PadrSent, frame, kPadoToAll) && PPPOE_ReceivePADS(frame, Offer{*tags});
        case PppoeCode::Padt:
            return Expects(State::Session, frame, "PADT Destion is broadcast address\n") && PPPOE_ReceivePADT(frame);
        default: return Refuse("PPPOE Debug Message: unkown packet code 0x%x\n", frame.code);
    }
}

bool PppoeClient::PPPOE_ReceivePADO(const PppoeFrame& frame, const Offer& offer) {
    Trace("PPPOE Receive PADO\n");
    if (frame.sessionId != 0) return Refuse("PADO with nonzero session id\n");
    if (!offer.hasAcName) return Refuse("ACName == NULL\n");
    if (offer.error) return Refuse("ERROR Type\n");
    if (!offer.Answers(hostUniq_, "Host-Uniq tag has wrong length: %x\n",
                       "HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n")) {
        return false;
    }
    if (std::ranges::none_of(offer.serviceNames, [this](ByteView name) { return IsOurService(name); })) {
        return Refuse("CheckPassFlag = %x\n", 0);
    }
    server_ = frame.source;
    cookie_ = offer.cookie;
    state_ = State::PadrSent;
    retries_ = 0;
    PPPOE_SendPADR();
    return true;
}

bool PppoeClient::PPPOE_ReceivePADS(const PppoeFrame& frame, const Offer& offer) {
    Trace("PPPOE Receive PADS\n");
    if (offer.serviceNames.size() > 1) Trace("more than one service name received\n");
    if (offer.serviceNames.empty() ||
        !offer.Answers(hostUniq_, "Host-Uniq tag has wrong length: %d\n", "wrong Host-Uniq: 0x%x\n")) {
        return false;
    }
    Trace("ServiceName = %a\n", AsciiField(offer.serviceNames.back()));
    if (offer.error) return Refuse("ErrorType: %s\n", offer.error);
    if (!IsOurService(offer.serviceNames.back())) {
        PPPOE_SendPADT(frame.sessionId);
        PPPOETerminate();
        return false;
    }
    sessionId_ = frame.sessionId;
    state_ = State::Session;
    port_.SelectEtherType(kEtherTypePppoeSession);
    ppp_.Listen();
    return true;
}

bool PppoeClient::PPPOE_ReceivePADT(const PppoeFrame& frame) {
    if (frame.sessionId == 0) return Refuse("PADT with 0 session id\n");
    Trace("PPPOEReceivePADT\n");
    if (frame.sessionId != sessionId_) return false;
    state_ = State::PadtReceived;
    return true;
}

bool PppoeClient::PPPOE_ReceiveSession(const PppoeFrame& frame) {
    Trace("Receive Session Phase\n");
    if (frame.code != PppoeCode::Session) return Refuse("Session stage packet with non-0 code\n");
    if (state_ != State::Session || frame.sessionId != sessionId_) return Refuse("Session id is no match\n");
    if (frame.source != server_) return Refuse("Packet not from expected server\n");
    if (frame.destination != port_.Address()) return Refuse("Packet is not directly for us\n");
    ppp_.PPP_Input(frame.payload);
    return true;
}
