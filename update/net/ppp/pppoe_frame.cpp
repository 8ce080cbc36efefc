#include "update/net/ppp/pppoe_frame.h"

#include <algorithm>

#include "update/net/ppp/packet.h"
#include "update/net/trace.h"

namespace {

constexpr size_t kMaximumDiscoveryPayload = 1484;
constexpr size_t kTagHeaderSize = 4;
constexpr size_t kTracedPayload = 30;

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

void TracePppoeFrame(const char* direction, const PppoeFrame& frame) {
    Trace("%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n", direction, frame.etherType,
          kPppoeVersionType, frame.code, frame.sessionId, frame.payload.size());
    ByteReader in{frame.payload};
    const PppProtocol protocol{in.Be16()};
    // A peer that rejects our authentication packet quotes it.
    const bool quotes = protocol == PppProtocol::Lcp && PppCode{in.U8()} == PppCode::ProtocolReject;
    if (protocol == PppProtocol::Pap || protocol == PppProtocol::Chap || quotes) return;
    Trace("%a\n", HexText(frame.payload.first(std::min(frame.payload.size(), kTracedPayload))));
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
