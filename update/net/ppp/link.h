// A client's PPP link: LCP, then PAP (RFC 1334) or CHAP with MD5 (RFC 1994) if the peer asks, then IPCP.
#pragma once

#include "uefi/base/text.h"
#include "update/net/interfaces.h"
#include "update/net/ppp/ipcp.h"
#include "update/net/ppp/lcp.h"

/// It only reacts to packets and to ticks, so each phase starts the moment that the one before it ends.
class PPP_SERVICE {
public:
    enum class Phase { Dead, Lcp, Pap, Chap, Ipcp, Up };

    static constexpr uint64_t kTickMs = 500;

    PPP_SERVICE(PppOutput& output, const PPPOE_CONFIG& config);

    /// The lower layer is up, and the peer may speak first.
    void Listen() { lcp_.Listen(); }
    void Start();
    /// The protocol number and the packet.
    void PPP_Input(ByteView payload);
    /// Repeats an unanswered request, and fails a phase that takes too long.
    void Tick();

    /// After a failure, the phase that failed.
    Phase CurrentPhase() const { return phase_; }
    bool HasFailed() const { return failed_; }
    const Ipcp& Addresses() const { return ipcp_; }

private:
    void Enter(Phase phase);
    void Advance();
    /// Sends the request of the current phase, if it has one.
    void PPP_CheckOutput();
    void PPP_LCP_Interpret(const PppPacket& packet);
    void PPP_NCP_IP_Interpret(const PppPacket& packet);
    void PAP_Send_Authentication();
    void PPP_PAP_Interpret(const PppPacket& packet);
    void PPP_CHAP_Interpret(const PppPacket& packet);
    void PPP_CHAP_Response(const PppPacket& challenge);

    PppOutput& output_;
    Bytes name_;
    SecretBytes password_;
    Lcp lcp_;
    Ipcp ipcp_;
    Phase phase_ = Phase::Dead;
    bool failed_ = false;
    unsigned ticksInPhase_ = 0;
};
