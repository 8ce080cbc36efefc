// PPP control packets and their options (RFC 1661).
#pragma once

#include <optional>
#include <vector>

#include "uefi/base/bytes.h"

enum class PppProtocol : uint16_t { Ipv4 = 0x0021, Ipcp = 0x8021, Lcp = 0xC021, Pap = 0xC023, Chap = 0xC223 };

/// The codes of LCP, of which IPCP has the first seven.
enum class PppCode : uint8_t {
    ConfigureRequest = 1,
    ConfigureAck,
    ConfigureNak,
    ConfigureReject,
    TerminateRequest,
    TerminateAck,
    CodeReject,
    ProtocolReject,
    EchoRequest,
    EchoReply,
    DiscardRequest,
};

constexpr uint16_t kPppoeMru = 1492;

struct PppPacket {
    uint8_t code;
    uint8_t identifier;
    ByteView data;
    ByteView whole;  ///< From the code to the end of the data, without any padding.
};

/// Nothing when its length field does not fit what was received.
std::optional<PppPacket> ReadPppPacket(ByteView bytes);

struct PppOption {
    uint8_t type;
    ByteView value;

    /// With its type and length.
    size_t Size() const;
};

/// Nothing when an option's length does not fit.
std::optional<std::vector<PppOption>> ReadPppOptions(ByteView data);
void WritePppOption(ByteWriter& out, uint8_t type, ByteView value);

/// Where the control protocols send their packets.
class PppOutput {
public:
    /// Cuts data that would exceed the link's frame, as a rejected packet may.
    template <typename Code>
    void Send(PppProtocol protocol, Code code, uint8_t identifier, ByteView data) {
        SendPacket(protocol, static_cast<uint8_t>(code), identifier, data);
    }

    /// For a request of our own.
    uint8_t NextIdentifier() { return ++identifier_; }

protected:
    ~PppOutput() = default;

private:
    void SendPacket(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteView data);
    /// The protocol number and the packet.
    virtual void SendPppFrame(ByteView payload) = 0;

    uint8_t identifier_ = 0;
};
