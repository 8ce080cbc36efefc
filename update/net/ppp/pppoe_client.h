// The PPPoE client's two stages (RFC 2516): finding an access concentrator, and carrying PPP in a session with it.
#pragma once

#include "update/net/ppp/link.h"
#include "update/net/ppp/pppoe_frame.h"

/// The network device under the client.
class EthernetPort {
public:
    virtual MacAddress Address() const = 0;
    virtual void Transmit(SecretBytes frame) = 0;
    /// Only frames of this type are received from here on.
    virtual void SelectEtherType(uint16_t etherType) = 0;

protected:
    ~EthernetPort() = default;
};

class PppoeClient final : PppOutput {
public:
    enum class State : uint16_t { Idle, PadiSent, PadrSent, Session, PadtReceived };

    PppoeClient(EthernetPort& port, const PPPOE_CONFIG& config);

    /// Discovery has failed when the state is Idle again.
    void StartDiscovery();
    void Receive_PPPOE_Frame(ByteView bytes);
    /// Due every PPP_SERVICE::kTickMs.
    void PPPOE_TimerCallback();
    void PPPOETerminate();

    State PPPOEState() const { return state_; }
    PPP_SERVICE& Ppp() { return ppp_; }
    const MacAddress& ServerAddress() const { return server_; }
    uint16_t SessionId() const { return sessionId_; }

private:
    struct Offer;

    void SendPppFrame(ByteView payload) override;
    void PPPOE_Send_Frame(const MacAddress& destination, PppoeCode code, uint16_t sessionId, ByteView payload);
    void PPPOE_SendPADI();
    void PPPOE_SendPADR();
    void PPPOE_SendPADT(uint16_t sessionId);
    /// Sends the request again, or gives up on it.
    void Repeat(void (PppoeClient::*send)());

    // Each returns false when it drops the frame.
    bool PPPOE_ReceiveDiscovery(const PppoeFrame& frame);
    bool PPPOE_ReceivePADO(const PppoeFrame& frame, const Offer& offer);
    bool PPPOE_ReceivePADS(const PppoeFrame& frame, const Offer& offer);
    bool PPPOE_ReceivePADT(const PppoeFrame& frame);
    bool PPPOE_ReceiveSession(const PppoeFrame& frame);
    bool Expects(State state, const PppoeFrame& frame, std::string_view broadcastTrace);
    bool IsOurService(ByteView name) const { return serviceName_.empty() || SameBytes(name, serviceName_); }

    EthernetPort& port_;
    const Bytes serviceName_;
    PPP_SERVICE ppp_;
    State state_ = State::Idle;
    unsigned retries_ = 0;
    uint32_t hostUniq_ = 0;
    MacAddress server_{};
    std::optional<Bytes> cookie_;
    uint16_t sessionId_ = 0;
};
