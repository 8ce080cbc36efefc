// Watches the memory that the heap takes back, to show that a secret was wiped before it was freed.
#pragma once

/// Tests type or store passwords with "zqxj" in them, in either case, so that a copy can be found.
inline constexpr char kSecretMarker[] = "zqxj";

#include <cstdint>
#include <span>

/// From now on, counts the blocks that are freed while they hold the marker, as ASCII or as UCS-2.
void WatchFreedMemory();
/// Also counts those that hold these bytes, such as the encoded form of a password. The bytes must outlive the watch.
void WatchFreedMemoryFor(std::span<const uint8_t> bytes);
int FreedBlocksWithMarker();
