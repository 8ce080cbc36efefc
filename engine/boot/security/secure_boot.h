// Tells the Secure Boot pages what the key databases hold.
#pragma once

#include <optional>

#include "uefi/base/bytes.h"

// Writes SecureVarPresent, one state for each database. A malformed database is EFI_SECURITY_VIOLATION.
EFI_STATUS SyncSecureBootSetup();

// Pushes the Secure Boot state variables into the browser's copies.
void ReadSecureBootState();

// Nothing for a malformed database.
std::optional<size_t> CountSignatureListEntries(ByteView database);
