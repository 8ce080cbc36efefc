// The C and C++ heaps, over the boot-services pool.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "uefi/base/bytes.h"
#include "uefi/base/report.h"
#include "uefi/system_table.h"

namespace {

// The pool aligns to 8 bytes, and the compiler counts on 16.
constexpr size_t kAlignment = alignof(std::max_align_t);

/// Stands directly before every block.
struct BlockHeader {
    void* allocation;
    size_t size;
};

BlockHeader& HeaderOf(void* block) { return static_cast<BlockHeader*>(block)[-1]; }

}  // namespace

extern "C" void* malloc(size_t size) {
    constexpr size_t kOverhead = sizeof(BlockHeader) + kAlignment;
    void* allocation = nullptr;
    if (size > SIZE_MAX - kOverhead) return nullptr;
    if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size + kOverhead, &allocation))) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(allocation) + sizeof(BlockHeader);
    void* block = reinterpret_cast<void*>(AlignUp(start, kAlignment));
    HeaderOf(block) = {allocation, size};
    return block;
}

extern "C" void free(void* block) {
    if (block) gBS->FreePool(HeaderOf(block).allocation);
}

extern "C" void* calloc(size_t count, size_t size) {
    size_t total = 0;
    void* block = __builtin_mul_overflow(count, size, &total) ? nullptr : malloc(total);
    return block ? memset(block, 0, total) : nullptr;
}

extern "C" void* realloc(void* block, size_t size) {
    void* moved = malloc(size);
    if (moved && block) {
        memcpy(moved, block, std::min(size, HeaderOf(block).size));
        free(block);
    }
    return moved;
}

const std::nothrow_t std::nothrow{};

void* operator new(size_t size) {
    void* block = malloc(size);
    if (!block) Fatal("out of memory");
    return block;
}

void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
