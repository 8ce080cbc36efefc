#include "update/net/http_message.h"

#include <algorithm>

#include "uefi/base/pool.h"
#include "uefi/base/text.h"
#include "update/net/trace.h"

namespace {

constexpr size_t kMaximumRequest = 1023;
constexpr size_t kMaximumHeader = 16 * 1024;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::u16string_view kLineEnd = u"\r\n";
constexpr uint64_t kStatusOk = 200;

bool IsPlainWord(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c > ' ' && c <= '~'; });
}

/// The status line's start (RFC 9112): "HTTP/" DIGIT "." DIGIT, a space, and a code of exactly three digits that a
/// space or the line's end follows. Anything else is no answer that can be taken.
std::optional<uint64_t> GetResponseCode(std::u16string_view header) {
    constexpr std::u16string_view kName = u"http/";
    constexpr size_t kVersionLength = sizeof "1.1" - 1, kCodeLength = 3;
    constexpr size_t kCodeOffset = kName.size() + kVersionLength + 1;
    constexpr size_t kCodeEnd = kCodeOffset + kCodeLength;
    // The header ends in an empty line, so that a character follows any code.
    if (!header.starts_with(kName) || header.size() <= kCodeEnd) return std::nullopt;
    const std::u16string_view version = header.substr(kName.size(), kVersionLength);
    if (!IsDigit(version[0]) || version[1] != u'.' || !IsDigit(version[2]) || header[kCodeOffset - 1] != u' ') {
        return std::nullopt;
    }
    const std::u16string_view code = header.substr(kCodeOffset, kCodeLength);
    constexpr std::string_view kDigitTraces[kCodeLength] = {"code[0] = %c\n", "code[1] = %c\n", "code[2] = %c\n"};
    for (size_t i = 0; i < code.size(); ++i) Trace(kDigitTraces[i], code[i]);
    if (std::u16string_view{u" \r\n"}.find(header[kCodeEnd]) == std::u16string_view::npos) return std::nullopt;
    return ParseUnsigned(code);
}

/// Both the header and the name are in lower case.
std::optional<std::u16string_view> FieldValue(std::u16string_view header, std::u16string_view name) {
    const std::u16string start = Format(u"%s%s:", kLineEnd, name);
    const size_t at = header.find(start);
    if (at == header.npos) return std::nullopt;
    header.remove_prefix(at + start.size());
    return Trimmed(header.substr(0, header.find(kLineEnd)));
}

/// Of the header's segment, as many bytes as it holds; those that are still to come are shown as 0.
void TraceBodyStart(ByteView body) {
    ByteReader in{body};
    const uint8_t first = in.U8(), second = in.U8(), third = in.U8(), fourth = in.U8();
    Trace("%x %x %x %x\n", first, second, third, fourth);
}

}  // namespace

std::optional<std::string> BuildHttpRequest(std::string_view host, std::string_view path) {
    if (!IsPlainWord(host) || !IsPlainWord(path) || !path.starts_with('/')) return std::nullopt;
    std::string request = Format(
        "GET %a HTTP/1.1\r\n"
        "Accept: */*\r\n"
        "Accept-Encoding: identity\r\n"
        "Host: %a\r\n"
        "Connection: Keep-Alive\r\n"
        "\r\n",
        path, host);
    if (request.size() > kMaximumRequest) return std::nullopt;
    return request;
}

HttpResponse::State HttpResponse::Feed(ByteView segment) {
    ByteReader in{segment};
    if (state_ == State::Header) {
        ReadHeader(in);
        if (state_ == State::Body && !body_.empty()) TraceBodyStart(ByteReader{in}.Rest());
    }
    if (state_ == State::Body) {
        received_ += CopyBytes(MutableByteView{body_}.subspan(received_), in.Rest());
        if (received_ == body_.size()) state_ = State::Complete;
    }
    return state_;
}

void HttpResponse::ReadHeader(ByteReader& in) {
    while (state_ == State::Header && !in.AtEnd()) {
        header_ += static_cast<char>(in.U8());
        if (header_.ends_with(kHeaderEnd)) {
            state_ = AcceptHeader() ? State::Body : State::Refused;
        } else if (header_.size() == kMaximumHeader) {
            state_ = State::Refused;
        }
    }
}

bool HttpResponse::AcceptHeader() {
    constexpr size_t kRuleLength = 55;
    const std::string rule(kRuleLength, '~');
    Trace("%a\n%a%a\n", rule, header_, rule);

    const std::u16string header = ToLower(ToUcs2(header_));
    const uint64_t code = GetResponseCode(header).value_or(0);
    Trace("GetResponseCode 2 code = %d\n", code);
    const bool encoded = FieldValue(header, u"content-encoding").value_or(u"identity") != u"identity" ||
                         FieldValue(header, u"transfer-encoding");
    const auto length = ParseUnsigned(FieldValue(header, u"content-length").value_or(u""));
    if (code != kStatusOk || encoded || !length || *length > kMaximumBody) return false;

    Trace("MediaDataSize = %d\n", *length);
    auto body = TryAllocateBytes(*length);
    if (body) body_ = std::move(*body);
    return body.has_value();
}
