// Telling the platform what happens: status codes, debug text, and the last word before a stop.
#pragma once

#include <string>

#include "uefi/protocol/status_code.h"

void ReportProgressCode(EFI_STATUS_CODE_VALUE value);
/// Reported as a major error.
void ReportErrorCode(EFI_STATUS_CODE_VALUE value);
void ReportDebugText(const std::string& text);

/// Shows the reason on the console and stops the machine. It allocates nothing.
[[noreturn]] void Fatal(const char* reason);
