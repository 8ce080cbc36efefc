// Which disk hangs on which of the board's storage ports.
#pragma once

#include <string>

// Four SATA ports, then the M.2 socket.
inline constexpr size_t kStoragePortCount = 5;

void BuildStorageList();

// The port's name and its disk, as of the last BuildStorageList, in the current language.
std::u16string GetStorageText(size_t port);
