/*
 * Searches heap blocks at the moment they are freed, through a hook that the sanitizer's allocator
 * calls. The first request to watch installs the hook, and matches add up in one counter that
 * nothing resets, whether a block held the marker or one of the watched byte strings.
 */
#include "tests/support/freed_memory.h"

#include <cstddef>
#include <utility>
#include <vector>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* block);

namespace {

constexpr size_t kMarkerLength = sizeof kSecretMarker - 1;
constexpr char kLowerCaseBit = 0x20;

int gBlocksWithMarker = 0;
// What else a freed block must not hold.
std::vector<std::span<const uint8_t>> gWatchedBytes;

[[gnu::no_sanitize_address]] bool HoldsMarker(const volatile char* bytes, size_t size) {
    // Step 1 finds ASCII and step 2 finds UCS-2, where the letters are two bytes apart; the bytes
    // between are not compared. Setting bit 0x20 turns 'Z' (0x5A) into 'z' (0x7A), so either case
    // matches.
    for (size_t step = 1; step <= sizeof(char16_t); ++step) {
        for (size_t at = 0; at + (kMarkerLength - 1) * step < size; ++at) {
            size_t same = 0;
            while (same < kMarkerLength && (bytes[at + same * step] | kLowerCaseBit) == kSecretMarker[same]) ++same;
            if (same == kMarkerLength) return true;
        }
    }
    for (const std::span<const uint8_t> watched : gWatchedBytes) {
        for (size_t at = 0; at + watched.size() <= size; ++at) {
            size_t same = 0;
            while (same < watched.size() && static_cast<uint8_t>(bytes[at + same]) == watched[same]) ++same;
            if (same == watched.size()) return true;
        }
    }
    return false;
}

// Not instrumented, because a block may contain poisoned ranges, such as the unused capacity of a
// vector, and reading those would itself be reported.
[[gnu::no_sanitize_address]] void InspectFreedBlock(const volatile void* block) {
    gBlocksWithMarker += HoldsMarker(static_cast<const volatile char*>(block), __sanitizer_get_allocated_size(block));
}

}  // namespace

void WatchFreedMemory() {
    static bool watching = false;
    if (!std::exchange(watching, true))
        __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) {}, InspectFreedBlock);
}

void WatchFreedMemoryFor(std::span<const uint8_t> bytes) {
    gWatchedBytes.push_back(bytes);
    WatchFreedMemory();
}

int FreedBlocksWithMarker() { return gBlocksWithMarker; }
