// The board with a stopwatch for the pages that list the boot options: it enters setup, then opens the tabs one by one
// up to the Boot tab, and logs how long each took until the screen was quiet, in microseconds, as "boot pages: enter T"
// and "boot pages: tab T" lines. The boot options are as many as the benchmark asks for, served from memory.
#include "board/form_ids.h"
#include "board/main.h"
#include "tests/vm/engine_images/board_probe.h"
#include "tests/vm/engine_images/served_boot_options.h"
#include "uefi/base/event.h"
#include "uefi/vendor/post_services.h"
#include "uefi/vendor/setup_signals.h"

namespace {

using namespace probe;

// Setup opens on the Main tab; the Boot tab is the fourth to its right.
constexpr int kTabsToBoot = 4;
// A step counts as done once this many passes in a row have drawn nothing.
constexpr int kQuietPasses = 4;

// The driver asks for a key once in every pass, after it has drawn. So this runs between any two pictures.
class Stopwatch {
public:
    void Arm() { armed_ = true; }

    uint16_t NextKey() {
        if (!armed_) return SCAN_NULL;
        if (start_ == 0) return EnterSetupFrom(start_);
        if (!gWholePageShown || !quiet_.Reached(kQuietPasses)) return SCAN_NULL;
        Note(tabsOpened_ == 0 ? "enter" : "tab", gLastBlitEnd - start_);
        if (tabsOpened_++ == kTabsToBoot) {
            board::Log("boot pages: done");
            hw::Halt();
        }
        start_ = Now();
        return SCAN_RIGHT;
    }

private:
    static void Note(const char* step, uint64_t time) { board::Log(Format("boot pages: %a %lu", step, time)); }

    bool armed_ = false;
    uint64_t start_ = 0;
    QuietPasses quiet_;
    int tabsOpened_ = 0;
};

Stopwatch gStopwatch;

}  // namespace

EFI_STATUS TestImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    PrepareBoardForTiming();
    ServeBootOptions();
    WatchBlits();
    TypeKeys([] { return KeyRecord{.scanCode = gStopwatch.NextKey()}; });
    Event::OnInstall(kBootWaitStartGuid, [](EFI_EVENT, void*) { gStopwatch.Arm(); }).Release();
    if (const EFI_STATUS status = board::StartSetupDriver(); EFI_ERROR(status)) return status;
    return Locate<PostServicesProtocol>()->RunBootFlow();
}
