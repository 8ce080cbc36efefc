// The option negotiation automaton that LCP and IPCP share (RFC 1661, section 4), as far as a client needs it.
#pragma once

#include <span>

#include "update/net/ppp/packet.h"

enum class PppState : uint8_t {
    Initial,
    Starting,
    Closed,
    Stopped,
    Closing,
    Stopping,
    ReqSent,
    AckRcvd,
    AckSent,
    Opened
};

class PppNegotiation {
public:
    PppState State() const { return state_; }
    bool IsOpened() const { return state_ == PppState::Opened; }
    bool HasEnded() const { return state_ != PppState::Initial && state_ < PppState::ReqSent; }

    /// From here on the peer's packets are answered.
    void Listen() { state_ = PppState::ReqSent; }
    /// Sends our request, or sends it again, while the two sides have not agreed.
    void Request();
    void Input(const PppPacket& packet);

protected:
    using Options = std::span<const PppOption>;

    /// What we object to in a request of the peer.
    struct Objections {
        ByteWriter naks;
        ByteWriter rejects;
    };

    PppNegotiation(PppOutput& output, PppProtocol protocol) : output_(output), protocol_(protocol) {}
    ~PppNegotiation() = default;

    void Answer(const PppPacket& packet, PppCode code, ByteView data);
    void RejectCode(const PppPacket& packet) { Answer(packet, PppCode::CodeReject, packet.whole); }
    /// Ends the protocol, and tells the peer when it was open.
    void GiveUp();

private:
    virtual Bytes OwnOptions() = 0;
    virtual void CheckRequest(Options options, Objections& objections) = 0;
    /// Adopts what the peer suggests, and returns the options that we never asked for and will not.
    virtual Bytes ApplyNak(Options options) = 0;
    /// Drops options from our request; false when we cannot do without one.
    virtual bool ApplyReject(Options options) = 0;
    /// The codes beyond Terminate-Ack.
    virtual void InputOther(const PppPacket& packet) = 0;

    void SendRequest();
    /// Starts over with our request, keeping what we have already granted the peer while that still counts.
    void Renegotiate();
    void OnConfigurePacket(const PppPacket& packet);
    void OnConfigureRequest(const PppPacket& packet, Options options);
    void OnConfigureAck();
    void OnTerminateRequest(const PppPacket& packet);
    void OnTerminateAck();

    PppOutput& output_;
    const PppProtocol protocol_;
    PppState state_ = PppState::Initial;
    std::optional<uint8_t> awaitedIdentifier_;
};
