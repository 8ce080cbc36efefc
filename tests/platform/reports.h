// What the firmware tells the outside: status codes, ACPI tables and I/O ports.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "uefi/base/bytes.h"
#include "uefi/protocol/status_code.h"

namespace platform {

struct StatusCode {
    EFI_STATUS_CODE_TYPE type;
    EFI_STATUS_CODE_VALUE value;

    friend bool operator==(const StatusCode&, const StatusCode&) = default;
};

/// Those that reached the platform's own Status Code Runtime protocol.
const std::vector<StatusCode>& StatusCodes();
/// The ASCII texts that came with them, one after the other.
const std::string& DebugText();

/// The installed tables by their keys.
const std::map<size_t, Bytes>& AcpiTables();

/// Every byte written to the port so far.
const std::string& PortOutput(uint16_t port);
/// Puts a device behind a port; either function may be empty. Other ports read as 0xFF.
void AttachPort(uint16_t port, std::function<uint8_t()> read, std::function<void(uint8_t)> write = nullptr);

}  // namespace platform
