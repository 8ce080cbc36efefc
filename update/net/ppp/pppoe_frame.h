// PPPoE frames and their discovery tags (RFC 2516).
#pragma once

#include <optional>
#include <vector>

#include "uefi/base/text.h"
#include "uefi/vendor/pppoe_data.h"

enum class PppoeCode : uint8_t { Session = 0x00, Padi = 0x09, Pado = 0x07, Padr = 0x19, Pads = 0x65, Padt = 0xA7 };

enum class TagType : uint16_t {
    End = 0x0000,
    ServiceName = 0x0101,
    AcName = 0x0102,
    HostUniq = 0x0103,
    AcCookie = 0x0104,
    ServiceNameError = 0x0201,
    AcSystemError = 0x0202,
    GenericError = 0x0203,
};

constexpr MacAddress kBroadcastMac{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

struct PppoeFrame {
    MacAddress destination;
    MacAddress source;
    uint16_t etherType;
    PppoeCode code;
    uint16_t sessionId;
    ByteView payload;
};

/// From a whole Ethernet frame. Nothing when it has another version, or less payload than it says.
std::optional<PppoeFrame> ReadPppoeFrame(ByteView bytes);
/// Secret, since a PAP request holds the password.
SecretBytes WritePppoeFrame(const PppoeFrame& frame);

/// Trace the header and the start of the payload, with the bytes of a password or of a CHAP response masked.
void TraceSentFrame(const PppoeFrame& frame);
/// Also a frame that is not well formed, as far as it has a header.
void TraceReceivedFrame(ByteView bytes);

struct Tag {
    TagType type;
    ByteView value;
};

/// Nothing when a tag does not fit.
std::optional<std::vector<Tag>> ReadTags(ByteView payload);
/// Leaves out a tag that would make the payload too long.
void PPPOE_AddTag(ByteWriter& payload, TagType type, ByteView value);
