// The board with a ledger of the real driver's pool and a watermark on the stack. It tours setup by keys, again and
// again, and logs "probe: NAME NUMBER" lines: the bytes that the driver holds after each tour, the most that it ever
// held, and how deep below this image's entry the stack has been used.
#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>
#include <vector>

#include "board/form_ids.h"
#include "board/main.h"
#include "tests/vm/engine_images/board_probe.h"
#include "tests/vm/engine_images/served_boot_options.h"
#include "uefi/base/event.h"
#include "uefi/hob.h"
#include "uefi/protocol/loaded_image.h"
#include "uefi/runtime/interrupts_held.h"
#include "uefi/vendor/post_services.h"
#include "uefi/vendor/setup_signals.h"

namespace {

using namespace probe;

// Every page, with the dialogs that open without changing anything. Keys are separated by spaces; "down*4" presses
// four times, and "wait" lets a page animate for a while. A tour starts and ends on Main. Down stops at a page's last
// row, so a walk may run past it. A page opens on the row that had the focus last, so each starts with Home, which
// on a page below a tab is the way back.
struct TourPart {
    std::string_view keys;
    int times = 1;
};

constexpr TourPart kTour[] = {
    // Main: a list, the list with the screenshot's drive list over it, the date and time pickers.
    {"home enter esc enter f12 esc down enter esc down enter esc"},
    // Security: a password that the panel refuses, with the drive list over its message, the other password panel,
    // and the page of each drive.
    {"down*2 enter home down enter a enter enter enter f12 esc esc down enter esc down enter home down*4 esc"},
    {"down enter home down*4 esc"},
    {"esc"},
    // The help box, with the screenshot's drive list over it.
    {"f1 f12 esc esc"},
    // Tuning, and DRAM Timing Control below it.
    {"right home enter esc down*5 enter home down enter esc down*9 esc down*14"},
    // Advanced: each of the board's pages, then the first rows of the pages of other drivers.
    {"right home enter home down*4 esc down enter home down*5 esc down enter home down*7 esc"},
    {"down enter home down*5 esc down enter home down*4 esc down enter home down*3 esc down enter home down*3 esc"},
    {"down enter home down*3 esc", 10},
    // Monitor: both fans, and a list.
    {"right home enter home down enter esc down*3 esc down enter home down*3 esc down enter esc"},
    // Boot: a list, Boot Configuration, CSM, a boot option's list, then Delete Boot Option and Delete Driver Option
    // with their lists.
    {"right home enter esc down enter home down*9 esc down enter home down*4 esc down enter esc"},
    {"down*3 enter home down enter esc esc down enter home down enter home down enter esc esc esc"},
    // Tool: the profile browser with the drive list over it and its question to leave, a list, both memory modules.
    {"right home down enter wait f12 esc esc enter down enter esc down enter home esc down enter home esc"},
    // Exit and My Favorites are walked only: every row of Exit acts.
    {"right home down*12 right home down*12 right home"},
    // The change review with the drive list over it, the two questions, the tree map and the fan page.
    {"f10 f12 esc esc f5 esc f2 esc f3 down*3 f12 esc esc f6 wait f12 esc esc"},
    // The dashboard, long enough for its animations to show every frame, and its boot menu.
    {"f7 wait wait wait f8 f12 esc esc f12 esc f7"},
};

// Enough for the last tours to find every cache filled by the first ones.
constexpr int kTours = 20;

// The driver has dealt with a key once it has drawn nothing for a while.
constexpr int kQuietPasses = 8;
constexpr uint64_t kQuietTime = 30'000;
constexpr uint64_t kLongestStep = 1'500'000;  // An animated page is never quiet.
constexpr uint64_t kWaitTime = 1'000'000;

struct KeyName {
    std::string_view name;
    KeyRecord key;
};

constexpr KeyName kKeyNames[] = {
    {"up", {.scanCode = SCAN_UP}},       {"down", {.scanCode = SCAN_DOWN}},
    {"right", {.scanCode = SCAN_RIGHT}}, {"left", {.scanCode = SCAN_LEFT}},
    {"home", {.scanCode = SCAN_HOME}},   {"end", {.scanCode = SCAN_END}},
    {"esc", {.scanCode = SCAN_ESC}},     {"enter", {.character = CHAR_CARRIAGE_RETURN}},
    {"tab", {.character = CHAR_TAB}},    {"a", {.character = u'a'}},
    {"f1", {.scanCode = SCAN_F1}},       {"f2", {.scanCode = SCAN_F2}},
    {"f3", {.scanCode = SCAN_F3}},       {"f5", {.scanCode = SCAN_F5}},
    {"f6", {.scanCode = SCAN_F6}},       {"f7", {.scanCode = SCAN_F7}},
    {"f8", {.scanCode = SCAN_F8}},       {"f10", {.scanCode = SCAN_F10}},
    {"f12", {.scanCode = SCAN_F12}},     {"wait", {}},  // Empty: no key, a pause.
};

// Appends the keys that a line of the tour names.
void AddKeys(std::vector<KeyRecord>& keys, std::string_view line) {
    while (!line.empty()) {
        const size_t end = std::min(line.find(' '), line.size());
        std::string_view word = line.substr(0, end);
        line.remove_prefix(std::min(end + 1, line.size()));
        int repeats = 1;
        if (const size_t star = word.find('*'); star != std::string_view::npos) {
            repeats = 0;
            for (const char digit : word.substr(star + 1)) repeats = repeats * 10 + (digit - '0');
            word = word.substr(0, star);
        }
        const KeyName* named = std::ranges::find(kKeyNames, word, &KeyName::name);
        if (named == std::end(kKeyNames)) {
            board::Log(Format("probe: unknown key %a", std::string(word).c_str()));
            hw::Halt();
        }
        keys.insert(keys.end(), repeats, named->key);
    }
}

// A tour as keys. Runs before the pool is watched.
std::vector<KeyRecord> ParseTour() {
    std::vector<KeyRecord> keys;
    for (const TourPart& part : kTour) {
        for (int time = 0; time < part.times; ++time) AddKeys(keys, part.keys);
    }
    return keys;
}

// The pool blocks that are alive, by address. The probe's own memory comes from the pool too, so the ledger takes its
// room once, before it watches, and never grows.
class Ledger {
public:
    struct Block {
        uintptr_t address;  // 0 for a free slot.
        size_t size;
        uintptr_t caller;
    };

    bool Reserve(decltype(EFI_BOOT_SERVICES::AllocatePool) allocate) {
        void* room = nullptr;
        if (EFI_ERROR(allocate(EfiBootServicesData, kSlots * sizeof(Block), &room))) return false;
        slots_ = static_cast<Block*>(room);
        for (size_t i = 0; i < kSlots; ++i) slots_[i] = {};
        return true;
    }

    // False once the ledger is full; the figures are then wrong.
    bool Add(const Block& block) {
        if (used_ + 1 >= kSlots) return false;
        size_t slot = Home(block.address);
        while (slots_[slot].address) slot = Next(slot);
        slots_[slot] = block;
        ++used_;
        return true;
    }

    std::optional<Block> Remove(uintptr_t address) {
        size_t slot = Home(address);
        while (slots_[slot].address && slots_[slot].address != address) slot = Next(slot);
        if (!slots_[slot].address) return std::nullopt;
        const Block removed = slots_[slot];
        CloseGap(slot);
        --used_;
        return removed;
    }

    // Keeps only the blocks that `keep` accepts.
    template <typename Keep>
    void Sift(Keep keep) {
        std::vector<Block> kept;
        for (size_t i = 0; i < kSlots; ++i) {
            if (slots_[i].address && keep(slots_[i])) kept.push_back(slots_[i]);
            slots_[i] = {};
        }
        used_ = 0;
        for (const Block& block : kept) Add(block);
    }

    template <typename Visit>
    void ForEach(Visit visit) const {
        for (size_t i = 0; i < kSlots; ++i) {
            if (slots_[i].address) visit(slots_[i]);
        }
    }

    size_t Bytes() const {
        size_t bytes = 0;
        for (size_t i = 0; i < kSlots; ++i) bytes += slots_[i].size;
        return bytes;
    }

private:
    static constexpr int kSlotBits = 17;
    static constexpr size_t kSlots = size_t{1} << kSlotBits;
    static constexpr int kAlignmentBits = 3;                  // The pool's.
    static constexpr uint64_t kScatter = 0x9E3779B97F4A7C15;  // 2^64 divided by the golden ratio.

    static size_t Home(uintptr_t address) {
        return (address >> kAlignmentBits) * kScatter >> (sizeof(uint64_t) * CHAR_BIT - kSlotBits);
    }
    static size_t Next(size_t slot) { return (slot + 1) % kSlots; }

    // Linear probing without tombstones: moves back each later block of the run that would no longer be found.
    void CloseGap(size_t gap) {
        slots_[gap] = {};
        for (size_t slot = Next(gap); slots_[slot].address; slot = Next(slot)) {
            const size_t home = Home(slots_[slot].address);
            const bool reachable = gap < slot ? gap < home && home <= slot : gap < home || home <= slot;
            if (reachable) continue;
            slots_[gap] = slots_[slot];
            slots_[slot] = {};
            gap = slot;
        }
    }

    Block* slots_ = nullptr;
    size_t used_ = 0;
};

decltype(EFI_BOOT_SERVICES::AllocatePool) gRealAllocatePool;
decltype(EFI_BOOT_SERVICES::FreePool) gRealFreePool;
decltype(EFI_BOOT_SERVICES::AllocatePages) gRealAllocatePages;
decltype(EFI_BOOT_SERVICES::FreePages) gRealFreePages;
Ledger gLedger;
bool gLedgerFull = false;
// Until the driver's image is known, every caller's blocks are kept.
uintptr_t gDriverStart = 0;
uintptr_t gDriverEnd = UINTPTR_MAX;
size_t gLiveBytes = 0;
size_t gPeakBytes = 0;

// What the pool holds, by the size of its blocks, now and when the peak was reached: the pictures and surfaces are
// the large blocks, and the heap's chunks of small blocks are all of one size.
struct BlockSizes {
    static constexpr size_t kLarge = 1 << 20;
    static constexpr size_t kMedium = 64 << 10;
    size_t large = 0;
    size_t medium = 0;
    size_t small = 0;

    size_t& ClassOf(size_t size) { return size >= kLarge ? large : size >= kMedium ? medium : small; }
};
BlockSizes gLiveSizes;
BlockSizes gSizesAtPeak;

bool IsDriverCode(uintptr_t address) { return gDriverStart <= address && address < gDriverEnd; }

void CountBlock(const Ledger::Block& block) {
    const InterruptsHeld held;
    gLedgerFull |= !gLedger.Add(block);
    gLiveBytes += block.size;
    gLiveSizes.ClassOf(block.size) += block.size;
    if (gLiveBytes > gPeakBytes) {
        gPeakBytes = gLiveBytes;
        gSizesAtPeak = gLiveSizes;
    }
}

void ForgetBlock(uintptr_t address) {
    const InterruptsHeld held;
    if (const auto removed = gLedger.Remove(address)) {
        gLiveBytes -= removed->size;
        gLiveSizes.ClassOf(removed->size) -= removed->size;
    }
}

// Plain functions, not lambdas, so that the return address is the caller's. An event's notify function may allocate
// in the middle of a change to the ledger, so each change holds the interrupts.
[[gnu::noinline]] EFI_STATUS WatchAllocatePool(EFI_MEMORY_TYPE type, size_t size, void** block) {
    const auto caller = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    const EFI_STATUS status = gRealAllocatePool(type, size, block);
    if (!EFI_ERROR(status) && IsDriverCode(caller)) CountBlock({reinterpret_cast<uintptr_t>(*block), size, caller});
    return status;
}

[[gnu::noinline]] EFI_STATUS WatchFreePool(void* block) {
    ForgetBlock(reinterpret_cast<uintptr_t>(block));
    return gRealFreePool(block);
}

// The driver's heap takes its large blocks as whole pages, which count as pool memory all the same.
[[gnu::noinline]] EFI_STATUS WatchAllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, size_t pages,
                                                EFI_PHYSICAL_ADDRESS* memory) {
    constexpr size_t kPageSize = 4096;
    const auto caller = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    const EFI_STATUS status = gRealAllocatePages(type, memoryType, pages, memory);
    if (!EFI_ERROR(status) && IsDriverCode(caller))
        CountBlock({static_cast<uintptr_t>(*memory), pages * kPageSize, caller});
    return status;
}

[[gnu::noinline]] EFI_STATUS WatchFreePages(EFI_PHYSICAL_ADDRESS memory, size_t pages) {
    ForgetBlock(static_cast<uintptr_t>(memory));
    return gRealFreePages(memory, pages);
}

bool WatchPool() {
    if (!gLedger.Reserve(gBS->AllocatePool)) return false;
    gRealAllocatePool = std::exchange(gBS->AllocatePool, WatchAllocatePool);
    gRealFreePool = std::exchange(gBS->FreePool, WatchFreePool);
    gRealAllocatePages = std::exchange(gBS->AllocatePages, WatchAllocatePages);
    gRealFreePages = std::exchange(gBS->FreePages, WatchFreePages);
    return true;
}

// From now on only the driver's own blocks count.
void KeepDriverBlocks() {
    const auto entry = reinterpret_cast<uintptr_t>(Locate<PostServicesProtocol>()->RunBootFlow);
    for (const EFI_HANDLE handle : HandlesWith<EFI_LOADED_IMAGE_PROTOCOL>()) {
        const auto* image = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(handle);
        const auto start = reinterpret_cast<uintptr_t>(image->ImageBase);
        if (start <= entry && entry - start < image->ImageSize) {
            const InterruptsHeld held;
            gDriverStart = start;
            gDriverEnd = start + image->ImageSize;
            gLedger.Sift([](const Ledger::Block& block) { return IsDriverCode(block.caller); });
            gPeakBytes = gLiveBytes = gLedger.Bytes();
            gLiveSizes = {};
            gLedger.ForEach([](const Ledger::Block& block) { gLiveSizes.ClassOf(block.size) += block.size; });
            gSizesAtPeak = gLiveSizes;
            return;
        }
    }
    board::Log("probe: the driver's image is not listed");
}

// The stack. Below the deepest frame so far it is painted, and whatever has been overwritten since has been used.
constexpr uint64_t kPaint = 0x5AFE57AC5AFE57AC;
constexpr uintptr_t kGuardSize = 4096;    // The firmware may leave the lowest page unmapped to catch an overflow.
constexpr uintptr_t kPaintMargin = 1024;  // For the painter's own calls.
constexpr uintptr_t kStackWithoutHob = 120 * 1024;

uintptr_t gEntryStack = 0;
uintptr_t gStackFloor = 0;

[[gnu::always_inline]] inline uintptr_t StackPointer() {
    uintptr_t pointer;
    asm volatile("mov %%rsp, %0" : "=r"(pointer));
    return pointer;
}

// The lowest address of the stack that holds this image's entry, from the hand-off blocks.
uintptr_t FindStackFloor(uintptr_t inside) {
    const auto* hob = static_cast<const EFI_HOB_GENERIC_HEADER*>(FindConfigurationTable(EFI_HOB_LIST_GUID));
    while (hob && hob->HobType != EFI_HOB_TYPE_END_OF_HOB_LIST && hob->HobLength >= sizeof *hob) {
        if (hob->HobType == EFI_HOB_TYPE_MEMORY_ALLOCATION && hob->HobLength >= sizeof(EFI_HOB_MEMORY_ALLOCATION)) {
            const auto* block = reinterpret_cast<const EFI_HOB_MEMORY_ALLOCATION*>(hob);
            const uint64_t base = block->MemoryBaseAddress;
            if (block->Name == EFI_HOB_MEMORY_ALLOC_STACK_GUID && base <= inside &&
                inside - base < block->MemoryLength) {
                Note("stack_size", block->MemoryLength);
                Note("stack_room", inside - base - kGuardSize);  // What this image and all below it may use.
                return base + kGuardSize;
            }
        }
        hob = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(reinterpret_cast<const uint8_t*>(hob) + hob->HobLength);
    }
    board::Log("probe: no hand-off block names the stack");
    return inside - kStackWithoutHob;
}

[[gnu::noinline]] void PaintStack() {
    auto* const end = reinterpret_cast<volatile uint64_t*>(StackPointer() - kPaintMargin);
    for (auto* word = reinterpret_cast<volatile uint64_t*>(gStackFloor); word < end; ++word) *word = kPaint;
}

size_t DeepestStackUse() {
    auto* word = reinterpret_cast<const volatile uint64_t*>(gStackFloor);
    while (*word == kPaint) ++word;
    return gEntryStack - reinterpret_cast<uintptr_t>(word);
}

// Types the tour, and waits after each key until the driver has drawn what it does.
class Guide {
public:
    explicit Guide(std::vector<KeyRecord> tour) : tour_(std::move(tour)) {}

    void Arm() { armed_ = true; }

    KeyRecord NextKey() {
        if (!armed_) return {};
        if (!std::exchange(entering_, true)) {
            gWholePageShown = false;
            return {.scanCode = SCAN_DELETE};
        }
        if (!gWholePageShown) return {};
        if (!std::exchange(shown_, true)) stepStart_ = Now();
        if (!Settled()) return {};
        if (next_ == 0 && toursDone_ == 0) PaintStack();
        if (next_ == tour_.size()) FinishTour();
        const KeyRecord key = tour_[next_++];
        stepStart_ = Now();
        waitEnd_ = key.IsEmpty() ? stepStart_ + kWaitTime : 0;
        quietPasses_ = 0;
        return key;
    }

private:
    bool Settled() {
        const uint64_t now = Now();
        quietPasses_ = std::exchange(blitsSeen_, gBlits) == gBlits ? quietPasses_ + 1 : 0;
        if (now < waitEnd_) return false;
        const bool quiet = quietPasses_ >= kQuietPasses && now - gLastBlitEnd >= kQuietTime;
        return quiet || now - stepStart_ >= kLongestStep;
    }

    void FinishTour() {
        Note("tour_live", gLiveBytes);
        Note("tour_peak", gPeakBytes);
        Note("tour_peak_in_large_blocks", gSizesAtPeak.large);
        Note("tour_peak_in_medium_blocks", gSizesAtPeak.medium);
        Note("tour_peak_in_small_blocks", gSizesAtPeak.small);
        next_ = 0;
        if (++toursDone_ < kTours) return;
        Note("peak", gPeakBytes);
        Note("peak_in_large_blocks", gSizesAtPeak.large);
        Note("peak_in_medium_blocks", gSizesAtPeak.medium);
        Note("peak_in_small_blocks", gSizesAtPeak.small);
        Note("stack", DeepestStackUse());
        Note("ledger_full", gLedgerFull);
        board::Log("probe: done");
        hw::Halt();
    }

    std::vector<KeyRecord> tour_;
    bool armed_ = false;
    bool entering_ = false;
    bool shown_ = false;  // Setup has drawn its first page.
    size_t next_ = 0;
    int toursDone_ = 0;
    int quietPasses_ = 0;
    uint64_t blitsSeen_ = 0;
    uint64_t stepStart_ = 0;
    uint64_t waitEnd_ = 0;
};

std::optional<Guide> gGuide;

}  // namespace

EFI_STATUS TestImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    gEntryStack = StackPointer();
    gStackFloor = FindStackFloor(gEntryStack);
    PrepareBoardForTiming();
    ServeBootOptions();
    gGuide.emplace(ParseTour());
    WatchBlits();
    TypeKeys([] { return gGuide->NextKey(); });
    Event::OnInstall(kBootWaitStartGuid, [](EFI_EVENT, void*) { gGuide->Arm(); }).Release();
    if (!WatchPool()) return EFI_OUT_OF_RESOURCES;
    if (const EFI_STATUS status = board::StartSetupDriver(); EFI_ERROR(status)) return status;
    KeepDriverBlocks();
    return Locate<PostServicesProtocol>()->RunBootFlow();
}
