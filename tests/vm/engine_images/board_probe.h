// For images that take the board's place and watch the real driver from outside: a clock, the log, the blits and a
// keyboard that the image types on. Figures go to the log as "probe: NAME NUMBER" lines.
#pragma once

#include <utility>

#include "board/form_ids.h"
#include "board/main.h"
#include "board/platform/debug_log.h"
#include "gui/framework/clock.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/hardware.h"
#include "uefi/protocol/graphics_output.h"
#include "uefi/vendor/key_code_input.h"

namespace probe {

constexpr size_t kScreenWidth = 1024;
constexpr size_t kScreenHeight = 768;

// In microseconds.
inline uint64_t Now() { return TicksToTime(hw::ReadTimeStamp(), 1'000'000); }

inline void Note(const char* name, uint64_t number) { board::Log(Format("probe: %a %lu", name, number)); }

inline EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphics;
inline decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::Blt) gRealBlt;
inline uint64_t gBlits;
inline uint64_t gLastBlitEnd;
inline bool gWholePageShown;  // Since the image last cleared it.

inline EFI_STATUS WatchBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                           EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX, size_t sourceY, size_t x,
                           size_t y, size_t width, size_t height, size_t delta) {
    const EFI_STATUS status = gRealBlt(self, buffer, operation, sourceX, sourceY, x, y, width, height, delta);
    ++gBlits;
    gLastBlitEnd = Now();
    gWholePageShown |= operation == EfiBltBufferToVideo && width == kScreenWidth && height == kScreenHeight;
    return status;
}

inline void WatchBlits() {
    gGraphics = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    gRealBlt = std::exchange(gGraphics->Blt, WatchBlt);
}

// Counts, at the driver's requests for a key, the passes in a row that have drawn nothing.
class QuietPasses {
public:
    // True once this many passes in a row have drawn nothing since it last said so.
    bool Reached(int wanted) {
        count_ = std::exchange(blitsSeen_, gBlits) == gBlits ? count_ + 1 : 0;
        if (count_ < wanted) return false;
        count_ = 0;
        return true;
    }

private:
    uint64_t blitsSeen_ = 0;
    int count_ = 0;
};

// The driver asks for a key once in every pass, after it has drawn, so `next` runs between any two pictures. It returns
// an empty record for no key.
inline KeyRecord (*gNextKey)();

// The board as the images that time setup start it: in Advanced Mode, with tabs that do not slide, and the clock known.
inline void PrepareBoardForTiming() {
    board::PrepareBoard();
    board::form::Setup::kStartInBriskMode.Store(0);
    board::form::Setup::kNoTabAnimation.Store(1);
    GetTscFrequency();
}

// The first key of a timed visit: DEL while the boot flow waits, with the clock started from now and no whole page
// shown yet.
inline uint16_t EnterSetupFrom(uint64_t& start) {
    gWholePageShown = false;
    start = Now();
    return SCAN_DELETE;
}

inline void TypeKeys(KeyRecord (*next)()) {
    gNextKey = next;
    ProtocolOn<KeyCodeInputProtocol>(gST->ConsoleInHandle)->ReadKey = [](KeyCodeInputProtocol*, KeyRecord* key) {
        *key = gNextKey();
        return key->IsEmpty() ? EFI_NOT_READY : EFI_SUCCESS;
    };
}

}  // namespace probe
