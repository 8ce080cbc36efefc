#include "update/net/ppp/packet.h"

#include <algorithm>

#include "uefi/base/text.h"

namespace {

constexpr size_t kPacketHeaderSize = 4;
constexpr size_t kOptionHeaderSize = 2;

}  // namespace

std::optional<PppPacket> ReadPppPacket(ByteView bytes) {
    ByteReader in{bytes};
    const uint8_t code = in.U8();
    const uint8_t identifier = in.U8();
    const size_t length = in.Be16();
    if (length < kPacketHeaderSize || length > bytes.size()) return std::nullopt;
    return PppPacket{code, identifier, in.Bytes(length - kPacketHeaderSize), bytes.first(length)};
}

std::optional<std::vector<PppOption>> ReadPppOptions(ByteView data) {
    std::vector<PppOption> options;
    for (ByteReader in{data}; !in.AtEnd();) {
        const uint8_t type = in.U8();
        const size_t length = in.U8();
        if (length < kOptionHeaderSize) return std::nullopt;
        options.push_back({type, in.Bytes(length - kOptionHeaderSize)});
        if (!in.Ok()) return std::nullopt;
    }
    return options;
}

size_t PppOption::Size() const { return kOptionHeaderSize + value.size(); }

void WritePppOption(ByteWriter& out, uint8_t type, ByteView value) {
    out.U8(type).U8(static_cast<uint8_t>(kOptionHeaderSize + value.size())).Append(value);
}

void PppOutput::SendPacket(PppProtocol protocol, uint8_t code, uint8_t identifier, ByteView data) {
    data = data.first(std::min(data.size(), kPppoeMru - kPacketHeaderSize));
    ByteWriter header;
    header.Be16(static_cast<uint16_t>(protocol)).U8(code).U8(identifier);
    header.Be16(static_cast<uint16_t>(kPacketHeaderSize + data.size()));
    SendPppFrame(SecretBytes::Joined({header.View(), data}).View());
}
