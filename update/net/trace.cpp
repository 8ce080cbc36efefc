#include "update/net/trace.h"

#include "uefi/base/report.h"

namespace {

constexpr size_t kMaximumLength = 2008 - 1;
constexpr std::string_view kOverflowMark = "... DEBUG BUFFER OVERFLOW!!!\n";

}  // namespace

void TraceText(std::string text) {
    if (text.empty()) return;
    if (text.size() > kMaximumLength) text.replace(kMaximumLength - kOverflowMark.size(), text.size(), kOverflowMark);
    ReportDebugText(text);
}

bool Failed(EFI_STATUS status, std::string_view format) {
    if (EFI_ERROR(status)) Trace(format, status);
    return EFI_ERROR(status);
}

void TraceAddress(std::string_view format, const EFI_IPv4_ADDRESS& address) {
    Trace(format, address[0], address[1], address[2], address[3]);
}

std::string HexText(ByteView bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text += Format(text.empty() ? "%x" : " %x", byte);
    return text;
}
