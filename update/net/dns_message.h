// DNS queries for an IPv4 address, and their answers (RFC 1035).
#pragma once

#include <optional>
#include <string_view>

#include "uefi/base/bytes.h"
#include "uefi/protocol/ip4.h"

/// Nothing when the name cannot be a host's.
std::optional<Bytes> DNS_BuildQuery(uint16_t transactionId, std::string_view hostName);

/// The first address in the answer to that query.
std::optional<EFI_IPv4_ADDRESS> DNS_CheckAnswer(ByteView query, ByteView answer);
