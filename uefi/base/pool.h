// Ownership of pool memory, which is what crosses to and from other drivers, and allocations that may fail softly.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "uefi/base/bytes.h"
#include "uefi/system_table.h"

/// Zero-filled boot-services pool memory, or null.
void* AllocateZeroPool(size_t size);

template <typename T>
class Pool {
public:
    Pool() = default;
    explicit Pool(T* adopted) : pointer_(adopted) {}
    Pool(Pool&& other) noexcept : pointer_(other.Release()) {}
    Pool& operator=(Pool&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~Pool() { Reset(); }

    /// Zero-filled room for the elements; empty when there is no memory.
    static Pool Allocate(size_t count = 1) {
        if (count > SIZE_MAX / sizeof(T)) return {};
        return Pool{static_cast<T*>(AllocateZeroPool(count * sizeof(T)))};
    }

    T* Get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    auto& operator*() const { return *pointer_; }
    auto& operator[](size_t index) const { return pointer_[index]; }
    explicit operator bool() const { return pointer_ != nullptr; }

    /// Where a service that allocates its result stores it.
    T** Out() {
        Reset();
        return &pointer_;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }

    [[nodiscard]] T* Release() { return std::exchange(pointer_, nullptr); }
    void Reset(T* adopted = nullptr) {
        if (T* old = std::exchange(pointer_, adopted)) gBS->FreePool(old);
    }

private:
    T* pointer_ = nullptr;
};

/// Copies for another driver; empty when there is no memory.
Pool<uint8_t> PoolCopy(ByteView bytes);
Pool<char16_t> PoolCopy(std::u16string_view text);

/// Whether a block of this size is to be had now. Containers stop the machine when memory runs out, so code that
/// sizes one from outside data asks first.
bool CanAllocate(size_t size);

/// A zero-filled buffer whose size comes from outside.
std::optional<Bytes> TryAllocateBytes(size_t size);
