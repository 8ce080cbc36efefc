/*
 * Backs the pool with malloc and the page services with mmap, records what is handed out, and lets
 * tests choose which allocations fail. Both allocators ask MustFail, so the skip and failure
 * counts and the size limit cover pages too, while the numbered failure covers the pool alone.
 * Freeing looks the address up in the records and ends the test when it does not fit. CanAllocate
 * goes through the same pool, so it is subject to the same failures.
 */
#include "tests/platform/memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <map>
#include <unordered_set>

#include "tests/platform/internal.h"
#include "uefi/base/heap.h"
#include "uefi/base/pool.h"

namespace platform {
namespace {

constexpr size_t kInstalledMemory = 512 << 20;
// On 64-bit hosts malloc aligns to 16 bytes, so a block that starts 8 bytes further in is never
// 16-byte aligned, and code that counts on more than 8 is not helped by luck.
constexpr size_t kPoolMisalignment = 8;
constexpr uint8_t kFreshMemoryPattern = 0xAF;

struct Memory {
    std::unordered_set<void*> blocks;
    std::map<EFI_PHYSICAL_ADDRESS, size_t> pageRuns;
    size_t successesLeft = 0;
    size_t failuresLeft = 0;
    size_t largestBlock = kInstalledMemory;
    size_t poolAllocations = 0;
    size_t failingPoolAllocation = 0;
};

bool MustFail(size_t size) {
    Memory& memory = Lasting<Memory>();
    // The size limit comes first and uses up neither count. With a skip of 2 and a count of 1, two
    // allocations succeed, the third fails and the fourth succeeds again.
    if (size > memory.largestBlock) return true;
    if (memory.successesLeft > 0) {
        --memory.successesLeft;
        return false;
    }
    if (memory.failuresLeft == 0) return false;
    --memory.failuresLeft;
    return true;
}

EFI_STATUS AllocatePool(EFI_MEMORY_TYPE type, size_t size, void** buffer) {
    RequireTplAtMost(TPL_NOTIFY, "AllocatePool");
    if (!buffer || type == EfiConventionalMemory) return EFI_INVALID_PARAMETER;
    *buffer = nullptr;
    Memory& memory = Lasting<Memory>();
    // Counting before comparing means that the default number 0 matches nothing. A numbered
    // failure returns before MustFail and leaves its counts alone.
    if (++memory.poolAllocations == memory.failingPoolAllocation || MustFail(size)) return EFI_OUT_OF_RESOURCES;
    auto* block = static_cast<uint8_t*>(std::malloc(size + kPoolMisalignment));
    *buffer = std::memset(block + kPoolMisalignment, kFreshMemoryPattern, size);
    memory.blocks.insert(*buffer);
    return EFI_SUCCESS;
}

EFI_STATUS FreePool(void* buffer) {
    if (!buffer) return EFI_INVALID_PARAMETER;
    // Erasing the record first also catches a second FreePool of the same block.
    if (!Lasting<Memory>().blocks.erase(buffer)) Violation("FreePool of something that is no pool block");
    std::free(static_cast<uint8_t*>(buffer) - kPoolMisalignment);
    return EFI_SUCCESS;
}

EFI_STATUS AllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE, size_t pages, EFI_PHYSICAL_ADDRESS* address) {
    if (type == AllocateAddress) return EFI_NOT_FOUND;
    // The page count is checked before it is multiplied, so the product cannot wrap: the limit is
    // 512 MiB / 4 KiB = 131072 pages.
    if (pages > kInstalledMemory / EFI_PAGE_SIZE || MustFail(pages * EFI_PAGE_SIZE)) return EFI_OUT_OF_RESOURCES;
    const size_t size = pages * EFI_PAGE_SIZE;
    // MAP_32BIT puts the run in the low 2 GiB, which meets any maximum address from there up.
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (type == AllocateMaxAddress ? MAP_32BIT : 0);
    void* run = mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (run == MAP_FAILED) return EFI_OUT_OF_RESOURCES;
    *address = reinterpret_cast<uintptr_t>(std::memset(run, kFreshMemoryPattern, size));
    Lasting<Memory>().pageRuns[*address] = pages;
    return EFI_SUCCESS;
}

EFI_STATUS FreePages(EFI_PHYSICAL_ADDRESS address, size_t pages) {
    const auto run = Lasting<Memory>().pageRuns.extract(address);
    // Only a whole run can be freed, by its first address and its exact page count; part of a run
    // ends the test.
    if (!run || run.mapped() != pages) Violation("FreePages of something that was not allocated so");
    munmap(reinterpret_cast<void*>(address), pages * EFI_PAGE_SIZE);
    return EFI_SUCCESS;
}

EFI_STATUS GetMemoryMap(size_t* size, EFI_MEMORY_DESCRIPTOR* map, size_t* key, size_t* stride, uint32_t* version) {
    // As on real machines, the stride is larger than the descriptor.
    const struct {
        EFI_MEMORY_DESCRIPTOR descriptor;
        uint64_t padding;
    } entry{{EfiConventionalMemory, 0, 0, kInstalledMemory / EFI_PAGE_SIZE, 0}, 0};
    if (key) *key = 1;
    if (stride) *stride = sizeof entry;
    if (version) *version = 1;
    return CopyOut(BytesOf(entry), size, map);
}

}  // namespace

size_t PoolBlocksInUse() { return Lasting<Memory>().blocks.size(); }

size_t PoolAllocationCount() { return Lasting<Memory>().poolAllocations; }

void FailPoolAllocationNumber(size_t number) { Lasting<Memory>().failingPoolAllocation = number; }

void FailPoolAllocations(size_t skip, size_t count) {
    Lasting<Memory>().successesLeft = skip;
    Lasting<Memory>().failuresLeft = count;
}

void FailPoolAllocationsAbove(size_t size) { Lasting<Memory>().largestBlock = size; }

void StopFailingPoolAllocations() {
    FailPoolAllocations(0, 0);
    FailPoolAllocationsAbove(kInstalledMemory);
}

void SetUpMemory() {
    gBS->AllocatePool = AllocatePool;
    gBS->FreePool = FreePool;
    gBS->AllocatePages = AllocatePages;
    gBS->FreePages = FreePages;
    gBS->GetMemoryMap = GetMemoryMap;
    gBS->CopyMem = [](void* to, const void* from, size_t size) { std::memmove(to, from, size); };
    gBS->SetMem = [](void* buffer, size_t size, uint8_t value) { std::memset(buffer, value, size); };
}

}  // namespace platform

// The host's heap is the C library's, which cannot run out: a size from outside is tried on the pool, whose failures
// the tests set, with the room that the product's heap leaves.
bool CanAllocate(size_t size) {
    constexpr size_t kAllocationHeadroom = 4096;
    // Checked first so that adding the headroom cannot wrap round to a small size.
    if (size > SIZE_MAX / 2) return false;
    // The trial is a real pool allocation: it raises PoolAllocationCount and can use up a skip or
    // a failure. With a limit of 8192 bytes, a size of 4096 passes and 4097 does not.
    Pool<void> trial;
    return !EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size + kAllocationHeadroom, trial.Out()));
}

// Nor does it keep anything back for the event loop to release.
void ReleaseIdleMemory() {}
