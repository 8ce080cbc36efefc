#include "update/net/ppp/negotiation.h"

#include "update/net/trace.h"

using enum PppState;

void PppNegotiation::Request() {
    if (state_ < ReqSent || IsOpened()) return;
    Renegotiate();
}

void PppNegotiation::Input(const PppPacket& packet) {
    if (state_ < Closing) return;
    switch (PppCode{packet.code}) {
        case PppCode::ConfigureRequest:
        case PppCode::ConfigureAck:
        case PppCode::ConfigureNak:
        case PppCode::ConfigureReject: return OnConfigurePacket(packet);
        case PppCode::TerminateRequest: return OnTerminateRequest(packet);
        case PppCode::TerminateAck: return OnTerminateAck();
        default: return InputOther(packet);
    }
}

void PppNegotiation::Answer(const PppPacket& packet, PppCode code, ByteView data) {
    output_.Send(protocol_, code, packet.identifier, data);
}

void PppNegotiation::GiveUp() {
    if (!IsOpened()) {
        state_ = state_ == Closing ? Closed : Stopped;
        return;
    }
    Trace("PPP LCP Send Terminate Req\n");
    output_.Send(protocol_, PppCode::TerminateRequest, output_.NextIdentifier(), {});
    state_ = Stopping;
}

void PppNegotiation::SendRequest() {
    awaitedIdentifier_ = output_.NextIdentifier();
    output_.Send(protocol_, PppCode::ConfigureRequest, *awaitedIdentifier_, OwnOptions());
}

void PppNegotiation::Renegotiate() {
    SendRequest();
    if (state_ != AckSent) state_ = ReqSent;
}

void PppNegotiation::OnConfigurePacket(const PppPacket& packet) {
    const auto options = ReadPppOptions(packet.data);
    if (HasEnded() || !options) return;
    const PppCode code{packet.code};
    if (code == PppCode::ConfigureRequest) return OnConfigureRequest(packet, *options);

    // A request that was sent again may be answered twice.
    if (packet.identifier != awaitedIdentifier_) return;
    if (code == PppCode::ConfigureAck) return OnConfigureAck();
    if (code == PppCode::ConfigureReject) return ApplyReject(*options) ? Renegotiate() : GiveUp();

    const Bytes unwanted = ApplyNak(*options);
    if (!unwanted.empty()) Answer(packet, PppCode::ConfigureReject, unwanted);
    if (unwanted.empty() || IsOpened()) Renegotiate();
}

void PppNegotiation::OnConfigureRequest(const PppPacket& packet, Options options) {
    if (IsOpened()) Renegotiate();
    Objections objections;
    CheckRequest(options, objections);
    const bool acked = objections.naks.Size() == 0 && objections.rejects.Size() == 0;
    if (acked) {
        Trace("LCP Send ACK Message\n");
        Answer(packet, PppCode::ConfigureAck, packet.data);
    } else if (objections.naks.Size() > 0) {
        Trace("LCP Send NACK Message\n");
        Answer(packet, PppCode::ConfigureNak, objections.naks.View());
    } else {
        Answer(packet, PppCode::ConfigureReject, objections.rejects.View());
    }

    if (state_ == AckRcvd) {
        state_ = acked ? Opened : AckRcvd;
    } else {
        state_ = acked ? AckSent : ReqSent;
    }
}

void PppNegotiation::OnConfigureAck() {
    if (state_ == ReqSent) {
        state_ = AckRcvd;
    } else if (state_ == AckSent) {
        state_ = Opened;
    } else {
        Renegotiate();
    }
}

void PppNegotiation::OnTerminateRequest(const PppPacket& packet) {
    Answer(packet, PppCode::TerminateAck, packet.data);
    if (state_ != Closing) state_ = IsOpened() ? Stopping : state_ == Stopping ? Starting : ReqSent;
}

void PppNegotiation::OnTerminateAck() {
    if (HasEnded()) return GiveUp();
    if (IsOpened()) SendRequest();
    if (state_ != AckSent) state_ = ReqSent;
}
