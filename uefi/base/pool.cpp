#include "uefi/base/pool.h"

void* AllocateZeroPool(size_t size) {
    void* buffer = nullptr;
    if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size, &buffer))) return nullptr;
    return std::memset(buffer, 0, size);
}

Pool<uint8_t> PoolCopy(ByteView bytes) {
    auto copy = Pool<uint8_t>::Allocate(bytes.size());
    if (copy) CopyBytes({copy.Get(), bytes.size()}, bytes);
    return copy;
}

Pool<char16_t> PoolCopy(std::u16string_view text) {
    auto copy = Pool<char16_t>::Allocate(text.size() + 1);
    if (copy) text.copy(copy.Get(), text.size());
    return copy;
}

std::optional<Bytes> TryAllocateBytes(size_t size) {
    if (!CanAllocate(size)) return std::nullopt;
    return Bytes(size);
}
