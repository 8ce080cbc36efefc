// The C and C++ heaps, over the boot-services pool.
//
// A page of setup takes tens of thousands of small blocks, and the pool is slow. So small blocks are cut from chunks,
// and freed ones wait in a list for each size. A block of a few kilobytes counts as small: the pool serves those from
// pages of their own, and thousands of them at once (the controls of every form of a large form set) make each further
// allocation and free cost more than the last. A chunk whose blocks have all been freed goes back to the pool, and so
// do larger blocks beyond a megabyte of them.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "uefi/base/bytes.h"
#include "uefi/base/report.h"
#include "uefi/runtime/interrupts_held.h"
#include "uefi/system_table.h"

namespace {

// The pool aligns to 8 bytes, and the compiler counts on 16.
constexpr size_t kAlignment = alignof(std::max_align_t);

/// Stands directly before every block.
struct BlockHeader {
    /// The pool's block for a block of its own; for a block cut from a chunk, the chunk with kCutMark added.
    uintptr_t origin;
    size_t size;  ///< What the block can hold.
};
constexpr uintptr_t kCutMark = 1;

/// Starts every chunk; its blocks follow. The chunks are listed, so that idle ones can be found.
struct alignas(kAlignment) Chunk {
    Chunk* previous;
    Chunk* next;
    size_t blocksInUse;
};

struct FreeBlock {
    FreeBlock* next;
};

// Four sizes to each doubling, so a block wastes less than a quarter.
constexpr int kStepBits = 2;
constexpr size_t kLargestKept = 256 * 1024;
constexpr size_t kLargestCut = 16 * 1024;
constexpr size_t kChunkSize = 128 * 1024;
/// Freed blocks that are allocations of their own go back to the pool once this many bytes of them lie idle.
constexpr size_t kMostIdleBytes = 1024 * 1024;
/// Chunks with no block in use are given back once there are this many. Finding their free blocks takes a walk
/// through every free list; chunks seldom empty wholly, and keeping some back makes what the heap holds depend on when
/// they emptied.
constexpr size_t kIdleChunksToRelease = 1;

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

FreeBlock* gFreeLists[ClassOf(kLargestKept).index + 1];
size_t gIdleBytes;
Chunk* gChunks;       ///< Every chunk, the one being cut first.
size_t gIdleChunks;   ///< Chunks other than the first with no block in use.
uint8_t* gChunkRest;  ///< What the first chunk has not yet cut.
size_t gChunkRestSize;

// An event's notify function may allocate in the middle of anything, so the lists change with interrupts held. Raising
// the task priority would do as well, but costs much of what the free lists save.

BlockHeader& HeaderOf(void* block) { return static_cast<BlockHeader*>(block)[-1]; }

/// Null for a block of its own.
Chunk* ChunkOf(const BlockHeader& header) {
    return header.origin & kCutMark ? reinterpret_cast<Chunk*>(header.origin - kCutMark) : nullptr;
}

void* AllocateFromPool(size_t size) {
    constexpr size_t kOverhead = sizeof(BlockHeader) + kAlignment;
    void* allocation = nullptr;
    if (size > SIZE_MAX - kOverhead) return nullptr;
    if (EFI_ERROR(gBS->AllocatePool(EfiBootServicesData, size + kOverhead, &allocation))) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(allocation) + sizeof(BlockHeader);
    void* block = reinterpret_cast<void*>(AlignUp(start, kAlignment));
    HeaderOf(block) = {reinterpret_cast<uintptr_t>(allocation), size};
    return block;
}

void FreeToPool(void* block) { gBS->FreePool(reinterpret_cast<void*>(HeaderOf(block).origin)); }

/// A chunk other than the one being cut has no block in use: it counts as idle.
void CountBlockTaken(Chunk& chunk) {
    if (chunk.blocksInUse++ == 0 && &chunk != gChunks) --gIdleChunks;
}

void CountBlockFreed(Chunk& chunk) {
    if (--chunk.blocksInUse == 0 && &chunk != gChunks) ++gIdleChunks;
}

/// Takes the free blocks of idle chunks out of the lists, and the idle chunks out of theirs. Returns them, linked
/// through `next`, for the pool to have back once the interrupts are on again.
Chunk* UnlinkIdleChunks() {
    const auto idle = [](const Chunk* chunk) { return chunk && chunk != gChunks && chunk->blocksInUse == 0; };
    for (size_t index = 0; index <= ClassOf(kLargestCut).index; ++index) {
        for (FreeBlock** link = &gFreeLists[index]; *link;) {
            if (idle(ChunkOf(HeaderOf(*link)))) {
                *link = (*link)->next;
            } else {
                link = &(*link)->next;
            }
        }
    }
    Chunk* released = nullptr;
    for (Chunk* chunk = gChunks; chunk;) {
        Chunk* const next = chunk->next;
        if (idle(chunk)) {
            if (chunk->previous) chunk->previous->next = next;
            if (next) next->previous = chunk->previous;
            chunk->next = released;
            released = chunk;
        }
        chunk = next;
    }
    gIdleChunks = 0;
    return released;
}

/// A freed block of the class, else a new one from the present chunk, else null.
void* TakeAtHand(const SizeClass& sizeClass) {
    const InterruptsHeld held;
    if (FreeBlock* block = gFreeLists[sizeClass.index]) {
        gFreeLists[sizeClass.index] = block->next;
        if (Chunk* chunk = ChunkOf(HeaderOf(block))) {
            CountBlockTaken(*chunk);
        } else {
            gIdleBytes -= sizeClass.size;
        }
        return block;
    }
    const size_t needed = sizeof(BlockHeader) + sizeClass.size;
    if (sizeClass.size > kLargestCut || needed > gChunkRestSize) return nullptr;
    void* block = gChunkRest + sizeof(BlockHeader);
    HeaderOf(block) = {reinterpret_cast<uintptr_t>(gChunks) + kCutMark, sizeClass.size};
    CountBlockTaken(*gChunks);
    gChunkRest += needed;
    gChunkRestSize -= needed;
    return block;
}

bool StartChunk() {
    void* room = AllocateFromPool(kChunkSize);
    if (!room) return false;
    const InterruptsHeld held;
    Chunk* const chunk = new (room) Chunk{nullptr, gChunks, 0};
    if (gChunks) {
        gChunks->previous = chunk;
        if (gChunks->blocksInUse == 0) ++gIdleChunks;  // It is no longer the one being cut.
    }
    gChunks = chunk;
    gChunkRest = static_cast<uint8_t*>(room) + sizeof(Chunk);
    gChunkRestSize = kChunkSize - sizeof(Chunk);
    return true;
}

void ReleaseChunks(Chunk* chunks) {
    while (chunks) {
        Chunk* const next = chunks->next;
        FreeToPool(chunks);
        chunks = next;
    }
}

/// False for a block that goes back to the pool.
bool KeepForReuse(void* block) {
    const BlockHeader header = HeaderOf(block);
    Chunk* idleChunks = nullptr;
    {
        const InterruptsHeld held;
        Chunk* const chunk = ChunkOf(header);
        if (!chunk) {
            if (header.size > kLargestKept || gIdleBytes + header.size > kMostIdleBytes) return false;
            gIdleBytes += header.size;
        }
        FreeBlock*& list = gFreeLists[ClassOf(header.size).index];
        list = new (block) FreeBlock{list};
        if (chunk) CountBlockFreed(*chunk);
        if (gIdleChunks >= kIdleChunksToRelease) idleChunks = UnlinkIdleChunks();
    }
    ReleaseChunks(idleChunks);
    return true;
}

}  // namespace

extern "C" void* malloc(size_t size) {
    if (size > kLargestKept) return AllocateFromPool(size);
    const SizeClass sizeClass = ClassOf(size);
    void* block = TakeAtHand(sizeClass);
    if (!block && sizeClass.size <= kLargestCut && StartChunk()) block = TakeAtHand(sizeClass);
    return block ? block : AllocateFromPool(sizeClass.size);
}

extern "C" void free(void* block) {
    if (block && !KeepForReuse(block)) FreeToPool(block);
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
