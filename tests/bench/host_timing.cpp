// Times the same steps as the virtual machine's speed probe on the real processor: the whole product over the
// in-process firmware, built optimised and without sanitizers. It prints "host_NAME_ms VALUE" lines, in milliseconds of
// the processor time that the firmware's thread spends from the key that it reads to the last picture that the key
// brings. With a number as its argument it serves that many boot options, as the boot options benchmark does.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/boot_flow.h"
#include "tests/frontend/setup_fixture.h"
#include "tests/vm/engine_images/served_boot_options.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/protocol/graphics_output.h"
#include "uefi/vendor/key_code_input.h"

using namespace platform::keys;

namespace {

constexpr size_t kScreenWidth = 1024;
constexpr size_t kScreenHeight = 768;
constexpr double kNanosecondsPerMillisecond = 1e6;
// Setup opens on the second of eight tabs, as in the probe.
constexpr int kTabsToTheRight = 7;
constexpr int kTabsBack = 6;
constexpr int kFocusMoves = 17;

int gOptionCount = 0;

// Of the firmware's thread, which runs the driver.
uint64_t ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000 + static_cast<uint64_t>(now.tv_nsec);
}

decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::Blt) gRealBlt;
decltype(KeyCodeInputProtocol::ReadKey) gRealReadKey;
uint64_t gKeyRead = 0;
uint64_t gLastBlit = 0;
uint64_t gFirstWholePage = 0;

EFI_STATUS WatchBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                    EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX, size_t sourceY, size_t x, size_t y,
                    size_t width, size_t height, size_t delta) {
    const EFI_STATUS status = gRealBlt(self, buffer, operation, sourceX, sourceY, x, y, width, height, delta);
    gLastBlit = ThreadNanoseconds();
    const bool whole = operation == EfiBltBufferToVideo && width == kScreenWidth && height == kScreenHeight;
    if (whole && gFirstWholePage == 0) gFirstWholePage = gLastBlit;
    return status;
}

EFI_STATUS WatchReadKey(KeyCodeInputProtocol* self, KeyRecord* key) {
    const EFI_STATUS status = gRealReadKey(self, key);
    if (status == EFI_SUCCESS) gKeyRead = gLastBlit = ThreadNanoseconds();
    return status;
}

double Milliseconds(uint64_t nanoseconds) { return static_cast<double>(nanoseconds) / kNanosecondsPerMillisecond; }

void Print(const char* name, double milliseconds) { std::printf("host_%s_ms %.2f\n", name, milliseconds); }

void ServeBootOptions(int count) {
    WriteVariableAs(VariableId{probe::kServedBootOptionCount, probe::kServedBootOptionsGuid}, kStoredVariable,
                    static_cast<uint16_t>(count));
    probe::ServeBootOptions();
}

[[noreturn]] void Stop(const char* why) {
    std::fprintf(stderr, "host timing: %s\n", why);
    std::exit(EXIT_FAILURE);
}

class HostTiming : public SetupTest {
public:
    // The processor time from the key to the last picture that it brought.
    double Step(platform::Key key) {
        machine.Press(key);
        return Milliseconds(gLastBlit - gKeyRead);
    }

    void TestBody() override {
        if (gOptionCount > 0) ServeBootOptions(gOptionCount);
        Boot();
        if (!machine.RunUntil([] { return gPostStatus == PostStatus::Ready; })) Stop("the boot flow never waited");
        auto* graphics = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
        gRealBlt = std::exchange(graphics->Blt, WatchBlt);
        auto* keys = ProtocolOn<KeyCodeInputProtocol>(gST->ConsoleInHandle);
        gRealReadKey = std::exchange(keys->ReadKey, WatchReadKey);

        machine.Press(kDelete);
        if (!machine.RunUntil([] { return gFirstWholePage != 0; })) Stop("setup drew no whole page");
        Print("enter", Milliseconds(gFirstWholePage - gKeyRead));
        machine.RunFor(std::chrono::seconds(1));

        std::vector<double> firsts, returns, moves;
        for (int i = 0; i < kTabsToTheRight; ++i) firsts.push_back(Step(kRight));
        for (int i = 0; i < kTabsBack; ++i) returns.push_back(Step(kLeft));
        for (int i = 0; i < kFocusMoves; ++i) moves.push_back(Step(i % 2 ? kUp : kDown));
        std::ranges::sort(moves);
        Print("tab_first", std::ranges::max(firsts));
        Print("tab_return", std::ranges::max(returns));
        Print("focus", moves[moves.size() / 2]);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) gOptionCount = std::atoi(argv[1]);
    HostTiming timing;
    timing.TestBody();
    return EXIT_SUCCESS;
}
