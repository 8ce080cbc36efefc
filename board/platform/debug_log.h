// The board's log, written to the virtual machine's debug port.
#pragma once

#include <cstdint>
#include <string_view>

namespace board {

constexpr uint16_t kDebugLogPort = 0xE9;

/// From here on the driver's status codes and debug text go to the log as well.
void InstallDebugLog();

void Log(std::string_view line);

}  // namespace board
