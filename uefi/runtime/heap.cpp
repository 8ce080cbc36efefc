// The C and C++ heaps, over the boot-services pool and, for large blocks, its pages.
//
// A page of setup takes tens of thousands of small blocks, and the pool is slow. So small blocks are cut from chunks,
// and freed ones wait in a list for each size. A block of a few kilobytes counts as small: the pool serves those from
// pages of their own, and thousands of them at once (the controls of every form of a large form set) make each further
// allocation and free cost more than the last. Chunks are never given back: little lies free in them, and giving back
// those that empty would let what the heap holds creep with the order of frees.
//
// The firmware takes time in proportion to a block's size to take it back, several milliseconds for a picture's
// pixels. So a freed block too large to be kept in a list waits until the event loop is idle before it goes back, and
// an allocation of its size in the meantime takes it again.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "uefi/base/bytes.h"
#include "uefi/base/heap.h"
#include "uefi/base/pool.h"
#include "uefi/base/report.h"
#include "uefi/runtime/interrupts_held.h"
#include "uefi/system_table.h"

namespace {

// The pool aligns to 8 bytes, and the compiler counts on 16.
constexpr size_t kAlignment = alignof(std::max_align_t);

/// Stands directly before every block.
struct BlockHeader {
    void* allocation;  ///< Null for a block that was cut from a chunk.
    size_t size;       ///< What the block can hold.
};

struct FreeBlock {
    FreeBlock* next;
};

// Four sizes to each doubling, so a block wastes less than a quarter.
constexpr int kStepBits = 2;
constexpr size_t kLargestKept = 256 * 1024;
constexpr size_t kLargestCut = 16 * 1024;
constexpr size_t kChunkSize = 128 * 1024;  // With its header, so that it fills its pages.
/// Freed blocks that are allocations of their own go back to the pool once this many bytes of them lie idle. The
/// firmware's pool is slow to hand out and take back blocks of a surface's size, and a switch of page gives up and
/// asks again for a few megabytes of them.
constexpr size_t kMostIdleBytes = 8 * 1024 * 1024;
/// What the lists keep in any case: a return to a page takes back blocks of the sizes that it freed when it was left,
/// and the firmware is slow to hand them out again.
constexpr size_t kIdleBytesKept = 2 * 1024 * 1024;
/// What a trial block holds beyond the size asked for: it covers the block's header, and keeps a block whose size comes
/// from outside from being the one that leaves nothing for small objects.
constexpr size_t kAllocationHeadroom = 4096;

struct SizeClass {
    size_t index;
    size_t size;
};

constexpr SizeClass ClassOf(size_t size) {
    const size_t last = (std::max(size, kAlignment) - 1) / kAlignment;
    const int shift = std::max(0, static_cast<int>(std::bit_width(last)) - kStepBits - 1);
    const size_t steps = last >> shift;
    return {(static_cast<size_t>(shift) << kStepBits) + steps, ((steps + 1) << shift) * kAlignment};
}
static_assert(ClassOf(0).size == 16 && ClassOf(129).size == 160 && ClassOf(160).index == ClassOf(128).index + 1);

constexpr size_t kClassCount = ClassOf(kLargestKept).index + 1;
FreeBlock* gFreeLists[kClassCount];
size_t gIdleBytes;

/// What the lists of the sizes that are never cut from chunks are used for. Each such block is an allocation of its
/// own, and a list keeps no more of them than a stretch of work between two idle passes has lately taken from it: a
/// page that is left frees the blocks of its surfaces, and they would lie unused while the next page asks for others.
struct ListUse {
    size_t idle;    ///< Blocks in the list.
    size_t taken;   ///< Since the last idle pass.
    size_t wanted;  ///< The most lately taken in one stretch; halves with each stretch that takes fewer.
};
ListUse gListUse[kClassCount];
bool gListsChanged;  ///< Those lists, since the last idle pass.
uint8_t* gChunkRest;
size_t gChunkRestSize;

// An event's notify function may allocate in the middle of anything. Holding the interrupts, or raising the task
// priority, for every block would cost much of what the free lists save under emulation. So the heap only notes that
// it is at work. A notify function that interrupts it runs to its end before the heap goes on, and finds it at work:
// it takes its blocks straight from the pool, and a block of a chunk that it frees waits in a list of its own for the
// heap to take it in when it is done.
volatile bool gAtWork;
FreeBlock* volatile gFreedMeanwhile;

// Keeps the compiler from moving the lists' loads and stores across the mark, which is all that an interrupt needs.
void Fence() { std::atomic_signal_fence(std::memory_order_seq_cst); }

BlockHeader& HeaderOf(void* block) { return static_cast<BlockHeader*>(block)[-1]; }

constexpr size_t kOverhead = sizeof(BlockHeader) + kAlignment;
constexpr size_t kPageSize = 4096;
/// Pages are aligned, so the header alone stands before a block on them.
constexpr size_t kPageOverhead = AlignUp(sizeof(BlockHeader), kAlignment);
/// What a chunk holds, so that with its header it fills its pages.
constexpr size_t kChunkRoom = kChunkSize - kPageOverhead;

constexpr size_t PagesFor(size_t size) { return (size + kPageOverhead + kPageSize - 1) / kPageSize; }

/// A kept size may take whole pages when their rest is at most this part of the block.
constexpr size_t kMostPageWasteDivisor = 8;

/// Chunks and the blocks too large to be kept take whole pages: the pool spends time in proportion to the size of a
/// large block, and the page allocator does not. So do the kept sizes that are too large to be cut, the pixels of a
/// row of setup and more, where the rest of the last page is small beside the block; the others stay in the pool,
/// where they waste no part of a page.
constexpr bool IsOnPages(size_t size) {
    if (size > kLargestKept || size == kChunkRoom) return true;
    const size_t rest = PagesFor(size) * kPageSize - kPageOverhead - size;
    return size > kLargestCut && rest <= size / kMostPageWasteDivisor;
}
static_assert(!IsOnPages(ClassOf(kLargestCut + 1).size) && IsOnPages(ClassOf(40 * 1024).size));

void* AllocateFromPool(size_t size) {
    if (size > SIZE_MAX - kOverhead - kPageSize) return nullptr;
    void* block = nullptr;
    void* allocation = nullptr;
    if (IsOnPages(size)) {
        EFI_PHYSICAL_ADDRESS address = 0;
        if (EFI_ERROR(gBS->AllocatePages(AllocateAnyPages, EfiBootServicesData, PagesFor(size), &address))) {
            return nullptr;
        }
        allocation = reinterpret_cast<void*>(static_cast<uintptr_t>(address));
        block = static_cast<uint8_t*>(allocation) + kPageOverhead;
    } else {
        if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size + kOverhead, &allocation))) return nullptr;
        const uintptr_t start = reinterpret_cast<uintptr_t>(allocation) + sizeof(BlockHeader);
        block = reinterpret_cast<void*>(AlignUp(start, kAlignment));
    }
    HeaderOf(block) = {allocation, size};
    return block;
}

void GiveBack(void* block) {
    const auto [allocation, size] = HeaderOf(block);
    if (IsOnPages(size)) {
        gBS->FreePages(reinterpret_cast<uintptr_t>(allocation), PagesFor(size));
    } else {
        gBS->FreePool(allocation);
    }
}

/// Large blocks freed since the event loop was last idle, oldest first.
struct RetiredBlock {
    void* block;
    size_t pages;
};
constexpr size_t kMostRetiredBlocks = 8;
constexpr size_t kMostRetiredPages = 8 * 1024 * 1024 / kPageSize;
RetiredBlock gRetired[kMostRetiredBlocks];
size_t gRetiredCount;
size_t gRetiredPages;

/// Takes the retired block at that place off the list.
void* Unretire(size_t index) {
    void* block = gRetired[index].block;
    gRetiredPages -= gRetired[index].pages;
    std::copy(gRetired + index + 1, gRetired + gRetiredCount, gRetired + index);
    --gRetiredCount;
    return block;
}

/// A retired block with room for the size that wastes at most the same part of its pages as a kept size may, else null.
void* TakeRetired(size_t size) {
    const size_t needed = PagesFor(size);
    const InterruptsHeld held;
    for (size_t i = 0; i < gRetiredCount; ++i) {
        if (gRetired[i].pages >= needed && gRetired[i].pages - needed <= needed / kMostPageWasteDivisor) {
            return Unretire(i);
        }
    }
    return nullptr;
}

/// Puts a freed large block on the list, first giving back the oldest ones that leave it no room.
void Retire(void* block) {
    const size_t pages = PagesFor(HeaderOf(block).size);
    if (pages > kMostRetiredPages) return GiveBack(block);
    for (;;) {
        void* oldest = nullptr;
        {
            const InterruptsHeld held;
            if (gRetiredCount < kMostRetiredBlocks && gRetiredPages + pages <= kMostRetiredPages) {
                gRetired[gRetiredCount++] = {block, pages};
                gRetiredPages += pages;
                return;
            }
            oldest = Unretire(0);
        }
        GiveBack(oldest);
    }
}

/// A freed block of the class, else a new one from the present chunk, else null.
void* TakeAtHand(const SizeClass& sizeClass) {
    if (FreeBlock* block = gFreeLists[sizeClass.index]) {
        gFreeLists[sizeClass.index] = block->next;
        if (HeaderOf(block).allocation) gIdleBytes -= sizeClass.size;
        if (sizeClass.size > kLargestCut) {
            ListUse& use = gListUse[sizeClass.index];
            --use.idle;
            ++use.taken;
            gListsChanged = true;
        }
        return block;
    }
    const size_t needed = sizeof(BlockHeader) + sizeClass.size;
    if (sizeClass.size > kLargestCut || needed > gChunkRestSize) return nullptr;
    void* block = gChunkRest + sizeof(BlockHeader);
    HeaderOf(block) = {nullptr, sizeClass.size};
    gChunkRest += needed;
    gChunkRestSize -= needed;
    return block;
}

bool StartChunk() {
    void* chunk = AllocateFromPool(kChunkRoom);
    if (!chunk) return false;
    gChunkRest = static_cast<uint8_t*>(chunk);
    gChunkRestSize = kChunkRoom;
    return true;
}

bool KeepForReuse(void* block) {
    const auto [allocation, size] = HeaderOf(block);
    if (allocation) {
        if (size > kLargestKept || gIdleBytes + size > kMostIdleBytes) return false;
        gIdleBytes += size;
    }
    const size_t index = ClassOf(size).index;
    if (size > kLargestCut) {
        ++gListUse[index].idle;
        gListsChanged = true;
    }
    FreeBlock*& list = gFreeLists[index];
    list = new (block) FreeBlock{list};
    return true;
}

/// Takes off the lists the blocks beyond what each has lately been used for, largest first, until what the lists keep
/// is no more than a page switch reuses at once; links them through `next`.
FreeBlock* TakeUnusedBlocks() {
    for (ListUse& use : gListUse) {
        use.wanted = std::max(use.taken, use.wanted / 2);
        use.taken = 0;
    }
    FreeBlock* unused = nullptr;
    for (size_t index = kClassCount; index-- > ClassOf(kLargestCut + 1).index && gIdleBytes > kIdleBytesKept;) {
        ListUse& use = gListUse[index];
        while (use.idle > use.wanted && gIdleBytes > kIdleBytesKept) {
            FreeBlock* block = gFreeLists[index];
            gFreeLists[index] = block->next;
            gIdleBytes -= HeaderOf(block).size;
            --use.idle;
            block->next = unused;
            unused = block;
        }
    }
    return unused;
}

/// False, changing nothing, when the heap is already at work: the caller has interrupted it.
bool StartWork() {
    if (gAtWork) return false;
    gAtWork = true;
    Fence();
    return true;
}

void EndWork() {
    // What a notify function freed while the heap was at work. One that frees a block after this test leaves it for
    // the next time.
    while (gFreedMeanwhile) {
        FreeBlock* freed = nullptr;
        {
            const InterruptsHeld held;
            freed = gFreedMeanwhile;
            gFreedMeanwhile = nullptr;
        }
        while (freed) {
            FreeBlock* const next = freed->next;
            if (!KeepForReuse(freed)) GiveBack(freed);
            freed = next;
        }
    }
    Fence();
    gAtWork = false;
}

/// Frees a block while the heap is at work below the caller.
void FreeMeanwhile(void* block) {
    if (HeaderOf(block).allocation) return GiveBack(block);
    const InterruptsHeld held;  // Another notify function may interrupt this one.
    gFreedMeanwhile = new (block) FreeBlock{gFreedMeanwhile};
}

}  // namespace

bool CanAllocate(size_t size) {
    if (size > SIZE_MAX / 2) return false;
    // The trial block is kept for reuse, so the allocation that follows takes it without asking the firmware again.
    void* trial = malloc(size + kAllocationHeadroom);
    free(trial);
    return trial != nullptr;
}

void ReleaseIdleMemory() {
    // Once after each stretch of work that changed the lists: the many idle passes in a row between two keys count as
    // one.
    if (gListsChanged && StartWork()) {
        gListsChanged = false;
        FreeBlock* unused = TakeUnusedBlocks();
        EndWork();
        while (unused) {
            FreeBlock* const next = unused->next;
            GiveBack(unused);
            unused = next;
        }
    }
    for (;;) {
        void* block = nullptr;
        {
            const InterruptsHeld held;
            if (gRetiredCount == 0) return;
            block = Unretire(gRetiredCount - 1);
        }
        GiveBack(block);
    }
}

extern "C" void* malloc(size_t size) {
    if (size > kLargestKept) {
        void* block = TakeRetired(size);
        return block ? block : AllocateFromPool(size);
    }
    const SizeClass sizeClass = ClassOf(size);
    if (!StartWork()) return AllocateFromPool(sizeClass.size);
    void* block = TakeAtHand(sizeClass);
    if (!block && sizeClass.size <= kLargestCut && StartChunk()) block = TakeAtHand(sizeClass);
    EndWork();
    return block ? block : AllocateFromPool(sizeClass.size);
}

extern "C" void free(void* block) {
    if (!block) return;
    if (!StartWork()) return FreeMeanwhile(block);
    const bool kept = KeepForReuse(block);
    EndWork();
    if (kept) return;
    if (HeaderOf(block).size > kLargestKept) return Retire(block);
    GiveBack(block);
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
