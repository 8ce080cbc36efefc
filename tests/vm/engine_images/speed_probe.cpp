// The board with a stopwatch. It presses keys in the real driver, watches its blits, and logs "probe: NAME NUMBER"
// lines with times in microseconds. The driver cannot tell it from the plain board.
#include <map>
#include <span>

#include "board/form_ids.h"
#include "board/main.h"
#include "gui/framework/display.h"
#include "tests/vm/engine_images/board_probe.h"
#include "uefi/base/event.h"
#include "uefi/protocol/form_browser2.h"
#include "uefi/protocol/hii_config_access.h"
#include "uefi/protocol/hii_config_routing.h"
#include "uefi/protocol/hii_database.h"
#include "uefi/protocol/hii_string.h"
#include "uefi/vendor/post_services.h"
#include "uefi/vendor/setup_signals.h"

namespace {

using namespace probe;

// The time spent inside other drivers, without what they spend calling back into ours.
uint64_t gForeignTime;

// Whose code runs now, and since when. One for all services: a service that calls another (a driver's callback
// reading a variable) is other drivers' time once, not once for each.
bool gInForeignCode = false;
uint64_t gForeignSince = 0;

// Counts the time since the last change of side, if it was other drivers', and says whose code runs from now on.
bool EnterSide(bool foreignCode) {
    const uint64_t now = Now();
    if (gInForeignCode) gForeignTime += now - gForeignSince;
    gForeignSince = now;
    return std::exchange(gInForeignCode, foreignCode);
}

template <typename Service, typename... Arguments>
EFI_STATUS CallAs(bool foreign, Service service, Arguments... arguments) {
    const bool caller = EnterSide(foreign);
    const EFI_STATUS status = service(arguments...);
    EnterSide(caller);
    return status;
}

template <auto kMember, bool kForeign = true, typename Table>
void TimeService(Table* table) {
    static auto service = table->*kMember;
    table->*kMember = []<typename... Arguments>(Arguments... arguments) {
        return CallAs(kForeign, service, arguments...);
    };
}

void TimeFormCallbacks() {
    using Access = EFI_HII_CONFIG_ACCESS_PROTOCOL;
    static std::map<const Access*, decltype(Access::Callback)> callbacks;
    for (EFI_HANDLE handle : HandlesWith<Access>()) {
        Access* access = ProtocolOn<Access>(handle);
        if (!callbacks.try_emplace(access, access->Callback).second) continue;
        access->Callback = []<typename Self, typename... Rest>(Self self, Rest... rest) {
            return CallAs(true, callbacks[self], self, rest...);
        };
    }
}

decltype(EFI_BOOT_SERVICES::AllocatePool) gRealAllocatePool;
decltype(EFI_BOOT_SERVICES::AllocatePages) gRealAllocatePages;
uint64_t gAllocations;

// QEMU does not chain a translated block that runs across a page boundary to itself, so a loop that straddles one
// takes several times as long. Starting the loop's code on a page of its own keeps the unit the same whatever the
// layout of the rest of the image.
[[gnu::noinline, gnu::aligned(EFI_PAGE_SIZE)]] void BlendLayer(std::span<const uint32_t> layer,
                                                               std::span<uint32_t> screen) {
    for (size_t i = 0; i < screen.size(); ++i) {
        const uint32_t rest = 256 - (layer[i] >> 24);
        screen[i] = layer[i] + ((screen[i] & 0xFF00FF) * rest >> 8 & 0xFF00FF) +
                    ((screen[i] >> 8 & 0xFF00FF) * rest & 0xFF00FF00);
    }
}

// The unit of all other figures: a plain loop blends one layer of the screen's size and copies the result out.
uint64_t TimePlainFrame() {
    static std::vector<uint32_t> layer(kScreenWidth * kScreenHeight, 0x80336699);
    static std::vector<uint32_t> screen(kScreenWidth * kScreenHeight);
    const uint64_t start = Now();
    BlendLayer(layer, screen);
    gRealBlt(gGraphics, reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(screen.data()), EfiBltBufferToVideo, 0, 0, 0,
             0, kScreenWidth, kScreenHeight, 0);
    return Now() - start;
}

[[noreturn]] void TimeFramesAndHalt() {
    GetDisplay().Attach(gGraphics);
    GetDisplay().SaveScreen();
    for (int i = 0; i < 31; ++i) Note("frame", TimePlainFrame());
    GetDisplay().RestoreScreen();
    board::Log("probe: done");
    hw::Halt();
}

struct Step {
    const char* name;
    uint16_t scanCode;  // Without a key, the step counts what idle passes do.
    int repeats;
};

// Setup opens on the second of eight tabs. The run to the right visits every other tab for the first time and wraps
// round to the first; the run back to the left returns to six of them and ends on the third, where the focus moves.
constexpr Step kScript[] = {
    {"idle", SCAN_NULL, 9}, {"tab_first", SCAN_RIGHT, 7}, {"tab_return", SCAN_LEFT, 6}, {"focus", SCAN_DOWN, 5},
    {"focus", SCAN_UP, 4},  {"focus", SCAN_DOWN, 4},      {"focus", SCAN_UP, 4},
};

// Adds up the passes that draw in each period of the dashboard's background, while the page is left alone.
class AnimationWatch {
public:
    // True once it has logged its figures.
    bool OnPass() {
        const uint64_t now = Now();
        if (start_ == 0) start_ = now;
        const bool drew = std::exchange(blitsSeen_, gBlits) != gBlits;
        const uint64_t pass = now - std::exchange(lastPass_, now);
        if (now - start_ < kWarmUp) return false;
        if (const uint64_t step = (now - start_ - kWarmUp) / kStep; step < kSteps) {
            busy_[step] += drew ? pass : 0;
            return false;
        }
        for (const uint64_t busy : busy_) Note("animation_step", busy);
        return true;
    }

private:
    static constexpr uint64_t kWarmUp = 6'000'000;  // Until the fans turn and every picture is decoded.
    static constexpr uint64_t kStep = 62'000;
    static constexpr uint64_t kSteps = 100;

    uint64_t start_ = 0;
    uint64_t lastPass_ = 0;
    uint64_t blitsSeen_ = 0;
    uint64_t busy_[kSteps] = {};
};

// The driver asks for a key once in every pass, after it has drawn. So this runs between any two pictures.
class Stopwatch {
public:
    void Arm() { armed_ = true; }

    uint16_t NextKey() {
        if (!armed_) return SCAN_NULL;
        if (start_ == 0) {
            gForeignTime = 0;
            return EnterSetupFrom(start_);
        }
        if (!gWholePageShown) return SCAN_NULL;
        if (!std::exchange(entered_, true)) {
            Note("enter_all", gLastBlitEnd - start_);
            Note("enter", gLastBlitEnd - start_ - gForeignTime);
        }
        if (dashboard_) {
            if (dashboard_->OnPass()) Finish();
            return SCAN_NULL;
        }
        ++polls_;
        quietPolls_ = std::exchange(blitsSeen_, gBlits) == gBlits ? quietPolls_ + 1 : 0;
        const bool idling = running_ && running_->scanCode == SCAN_NULL;
        return (idling ? polls_ > kIdlePasses : quietPolls_ > kQuietPasses) ? StartNextStep() : SCAN_NULL;
    }

private:
    static constexpr int kQuietPasses = 4;
    static constexpr int kIdlePasses = 20;

    static void Finish() { TimeFramesAndHalt(); }

    void FinishStep() const {
        if (running_->scanCode == SCAN_NULL) {
            const uint64_t allocations = gAllocations;
            Note("idle_blits", gBlits - blitsAtStart_);
            Note("idle_allocations", allocations);
        } else if (gBlits > blitsAtStart_) {
            Note(running_->name, gLastBlitEnd - start_);
        }
    }

    uint16_t StartNextStep() {
        if (running_) FinishStep();
        if (repeatsDone_ == next_->repeats) {
            ++next_;
            repeatsDone_ = 0;
        }
        if (next_ == std::end(kScript)) {
            board::Log("probe: keys done");
            dashboard_.emplace();
            return SCAN_F7;
        }
        ++repeatsDone_;
        running_ = next_;
        polls_ = quietPolls_ = 0;
        gAllocations = 0;
        blitsAtStart_ = gBlits;
        start_ = Now();
        return running_->scanCode;
    }

    std::optional<AnimationWatch> dashboard_;
    bool armed_ = false;
    bool entered_ = false;
    const Step* running_ = nullptr;
    const Step* next_ = kScript;
    int repeatsDone_ = 0;
    int polls_ = 0;
    int quietPolls_ = 0;
    uint64_t start_ = 0;
    uint64_t blitsSeen_ = 0;
    uint64_t blitsAtStart_ = 0;
};

Stopwatch gStopwatch;

void InstallProbes() {
    WatchBlits();
    gRealAllocatePool = std::exchange(gBS->AllocatePool, [](auto type, size_t size, void** block) {
        ++gAllocations;
        return gRealAllocatePool(type, size, block);
    });
    gRealAllocatePages = std::exchange(gBS->AllocatePages, [](auto type, auto memoryType, size_t pages, auto* memory) {
        ++gAllocations;
        return gRealAllocatePages(type, memoryType, pages, memory);
    });
    TypeKeys([] { return KeyRecord{.scanCode = gStopwatch.NextKey()}; });
    Event::OnInstall(kBootWaitStartGuid, [](EFI_EVENT, void*) { gStopwatch.Arm(); }).Release();

    using Strings = EFI_HII_STRING_PROTOCOL;
    using Database = EFI_HII_DATABASE_PROTOCOL;
    using Routing = EFI_HII_CONFIG_ROUTING_PROTOCOL;
    TimeService<&EFI_GRAPHICS_OUTPUT_PROTOCOL::SetMode>(gGraphics);
    TimeService<&EFI_RUNTIME_SERVICES::GetVariable>(gRT);
    TimeService<&EFI_RUNTIME_SERVICES::SetVariable>(gRT);
    TimeService<&Strings::GetString>(Locate<Strings>());
    TimeService<&Strings::SetString>(Locate<Strings>());
    TimeService<&Strings::NewString>(Locate<Strings>());
    TimeService<&Database::ExportPackageLists>(Locate<Database>());
    TimeService<&Routing::ExtractConfig>(Locate<Routing>());
    TimeService<&Routing::BlockToConfig>(Locate<Routing>());
    TimeService<&Routing::ConfigToBlock>(Locate<Routing>());
    TimeService<&Strings::GetLanguages>(Locate<Strings>());
    TimeFormCallbacks();
}

}  // namespace

EFI_STATUS TestImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    PrepareBoardForTiming();
    InstallProbes();
    if (const EFI_STATUS status = board::StartSetupDriver(); EFI_ERROR(status)) return status;
    TimeService<&EFI_FORM_BROWSER2_PROTOCOL::BrowserCallback, false>(Locate<EFI_FORM_BROWSER2_PROTOCOL>());
    return Locate<PostServicesProtocol>()->RunBootFlow();
}
