// The network client's debug messages. None of them may hold a password.
#pragma once

#include "uefi/base/bytes.h"
#include "uefi/base/format.h"
#include "uefi/protocol/ip4.h"

void TraceText(std::string text);

template <typename... Arguments>
void Trace(std::string_view format, const Arguments&... arguments) {
    TraceText(Format(format, arguments...));
}

/// Traces an error status through a format that may show it, and returns whether it was one.
bool Failed(EFI_STATUS status, std::string_view format);

/// Traces the message and returns false, for a check that drops a packet.
template <typename... Arguments>
bool Refuse(std::string_view format, const Arguments&... arguments) {
    Trace(format, arguments...);
    return false;
}

/// For a format whose four conversions take the octets, as in "%d.%d.%d.%d".
void TraceAddress(std::string_view format, const EFI_IPv4_ADDRESS& address);
std::string HexText(ByteView bytes);
