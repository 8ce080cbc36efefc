#include "update/net/ppp/pppoe_frame.h"

#include <algorithm>

#include "update/net/ppp/packet.h"
#include "update/net/trace.h"

namespace {

constexpr size_t kMaximumDiscoveryPayload = 1484;
constexpr size_t kTagHeaderSize = 4;
constexpr size_t kTracedPayload = 30;
constexpr size_t kTracedPerLine = kTracedPayload / 2;
constexpr std::string_view kMaskedByte = "**";

struct Span {
    size_t offset = 0;
    size_t size = 0;
};

/// Where a PPP payload holds what an eavesdropper must not learn: the password of a PAP request, or the value of a
/// CHAP response, from which the secret could be guessed. A Protocol-Reject quotes such a payload.
Span SecretIn(ByteView payload) {
    constexpr size_t kPppHeaderSize = 6;  // Protocol, code, identifier and length.
    constexpr size_t kLengthByte = 1;     // Before a name, a password or a value.
    constexpr uint8_t kPapRequest = 1, kChapResponse = 2;
    ByteReader in{payload};
    const PppProtocol protocol{in.Be16()};
    const uint8_t code = in.U8();
    in.Skip(kPppHeaderSize - sizeof protocol - sizeof code);
    if (!in.Ok()) return {};
    if (protocol == PppProtocol::Lcp && PppCode{code} == PppCode::ProtocolReject) {
        const Span quoted = SecretIn(in.Rest());
        return {kPppHeaderSize + quoted.offset, quoted.size};
    }
    if (protocol == PppProtocol::Chap && code == kChapResponse) return {kPppHeaderSize + kLengthByte, in.U8()};
    if (protocol != PppProtocol::Pap || code != kPapRequest) return {};
    const size_t nameSize = in.U8();
    in.Skip(nameSize);
    return {kPppHeaderSize + kLengthByte + nameSize + kLengthByte, in.U8()};
}

/// In two lines. Any frame but a discovery frame is taken for a session frame, which carries PPP.
void TracePayloadStart(ByteView payload, uint16_t etherType) {
    const Span secret = etherType == kEtherTypePppoeDiscovery ? Span{} : SecretIn(payload);
    std::string lines[2];
    for (size_t i = 0; i < std::min(payload.size(), kTracedPayload); ++i) {
        std::string& line = lines[i / kTracedPerLine];
        if (!line.empty()) line += ' ';
        const bool masked = i >= secret.offset && i - secret.offset < secret.size;
        line += masked ? std::string{kMaskedByte} : Format("%02x", payload[i]);
    }
    for (const std::string& line : lines) {
        if (!line.empty()) Trace("%a\n", line);
    }
}

bool ReadFrame(ByteReader in, PppoeFrame& frame) {
    frame.destination = in.Read<MacAddress>();
    frame.source = in.Read<MacAddress>();
    frame.etherType = in.Be16();
    const uint8_t versionType = in.U8();
    frame.code = PppoeCode{in.U8()};
    frame.sessionId = in.Be16();
    const size_t length = in.Be16();
    if (!in.Ok()) return Refuse("Receive Discovery Packet Size Error\n");
    if (versionType != kPppoeVersionType) return Refuse("Wrong Type: 0x%x\nPacket is Invalid\n", versionType);
    frame.payload = in.Bytes(length);
    return in.Ok() || Refuse("Wrong Length: %d\nPacket is Invalid\n", length);
}

}  // namespace

std::optional<PppoeFrame> ReadPppoeFrame(ByteView bytes) {
    PppoeFrame frame{};
    return ReadFrame(ByteReader{bytes}, frame) ? std::optional{frame} : std::nullopt;
}

SecretBytes WritePppoeFrame(const PppoeFrame& frame) {
    ByteWriter header;
    header.Write(frame.destination).Write(frame.source).Be16(frame.etherType);
    header.U8(kPppoeVersionType).Write(frame.code).Be16(frame.sessionId);
    header.Be16(static_cast<uint16_t>(frame.payload.size()));
    return SecretBytes::Joined({header.View(), frame.payload});
}

void TraceSentFrame(const PppoeFrame& frame) {
    Trace("PPPOE_Send_Frame: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n",
          frame.etherType, kPppoeVersionType, frame.code, frame.sessionId, frame.payload.size());
    TracePayloadStart(frame.payload, frame.etherType);
}

void TraceReceivedFrame(ByteView bytes) {
    ByteReader in{bytes};
    in.Skip(2 * sizeof(MacAddress));
    const uint16_t etherType = in.Be16();
    const uint8_t versionType = in.U8();
    const uint8_t code = in.U8();
    const uint16_t sessionId = in.Be16();
    const uint16_t length = in.Be16();
    if (!in.Ok()) return;
    Trace("Receive_PPPOE_Frame: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n", etherType,
          versionType, code, sessionId, length);
    const ByteView payload = in.Rest();
    TracePayloadStart(payload.first(std::min<size_t>(payload.size(), length)), etherType);
}

std::optional<std::vector<Tag>> ReadTags(ByteView payload) {
    std::vector<Tag> tags;
    for (ByteReader in{payload}; !in.AtEnd();) {
        const auto type = TagType{in.Be16()};
        const auto value = in.Bytes(in.Be16());
        if (!in.Ok()) return std::nullopt;
        if (type == TagType::End) break;
        tags.push_back({type, value});
    }
    return tags;
}

void PPPOE_AddTag(ByteWriter& payload, TagType type, ByteView value) {
    if (payload.Size() + kTagHeaderSize + value.size() > kMaximumDiscoveryPayload) return;
    payload.Be16(static_cast<uint16_t>(type)).Be16(static_cast<uint16_t>(value.size())).Append(value);
}
