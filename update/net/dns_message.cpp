#include "update/net/dns_message.h"

#include "update/net/trace.h"

namespace {

constexpr uint16_t kResponse = 0x8000;
constexpr uint16_t kRecursionDesired = 0x0100;
constexpr uint16_t kRecursionAvailable = 0x0080;
constexpr uint16_t kTypeA = 1;
constexpr uint16_t kClassInternet = 1;
constexpr size_t kMaximumLabel = 63;
constexpr size_t kMaximumName = 253;

struct Header {
    uint16_t id;
    uint16_t flags;
    uint16_t questions;
    uint16_t answers;
};

Header ReadHeader(ByteReader& in) {
    const Header header{in.Be16(), in.Be16(), in.Be16(), in.Be16()};
    in.Skip(2 * sizeof(uint16_t));  // Authority and additional records are not looked at.
    return header;
}

void SkipName(ByteReader& in) {
    while (const size_t length = in.U8()) {
        const bool isPointer = length > kMaximumLabel;
        in.Skip(isPointer ? 1 : length);
        if (isPointer) return;
    }
}

bool ReadIsAddressType(ByteReader& in) {
    const uint16_t type = in.Be16();
    return in.Be16() == kClassInternet && type == kTypeA;
}

/// Reads as far as the answer records, and says whether they belong to the query.
bool RepeatsQuery(ByteView query, const Header& header, ByteReader& in) {
    ByteReader sent{query};
    const Header asked = ReadHeader(sent);
    const ByteView name = sent.Bytes(sent.Remaining() - sizeof kTypeA - sizeof kClassInternet);
    if (header.id != asked.id) return Refuse("Transaction ID wrong!\n");
    if (!(header.flags & kResponse) || !(header.flags & kRecursionAvailable)) {
        return Refuse("Query error: not standard query!\n");
    }
    if (header.questions != asked.questions) return Refuse("question count wrong!\n");
    if (!SameBytes(in.Bytes(name.size()), name)) return Refuse("question query wrong!\n");
    return ReadIsAddressType(in) || Refuse("Not Type A,Class IN!\n");
}

}  // namespace

std::optional<Bytes> DNS_BuildQuery(uint16_t transactionId, std::string_view hostName) {
    if (hostName.empty() || hostName.size() > kMaximumName) return std::nullopt;
    ByteWriter out;
    out.Be16(transactionId).Be16(kRecursionDesired).Be16(1).Be16(0).Be16(0).Be16(0);
    for (size_t start = 0; start < hostName.size();) {
        const std::string_view label = hostName.substr(start, hostName.find('.', start) - start);
        if (label.empty() || label.size() > kMaximumLabel) return std::nullopt;
        out.U8(static_cast<uint8_t>(label.size())).Append(BytesOfElements(label));
        start += label.size() + 1;
    }
    return out.U8(0).Be16(kTypeA).Be16(kClassInternet).Take();
}

std::optional<EFI_IPv4_ADDRESS> DNS_CheckAnswer(ByteView query, ByteView answer) {
    ByteReader in{answer};
    const Header header = ReadHeader(in);
    if (!RepeatsQuery(query, header, in)) return std::nullopt;

    for (unsigned i = 0; i < header.answers && in.Ok(); ++i) {
        SkipName(in);
        const bool isAddress = ReadIsAddressType(in);
        in.Skip(sizeof(uint32_t));  // Its time to live.
        const ByteView data = in.Bytes(in.Be16());
        Trace("AnswerLen = %d\n", data.size());
        if (isAddress && data.size() == sizeof(EFI_IPv4_ADDRESS)) return ReadAt<EFI_IPv4_ADDRESS>(data);
    }
    Trace("no IP answer!\n");
    return std::nullopt;
}
