// The board, with a variable store that fills up on request. Each F11 writes filler variables until fewer bytes stay
// free than the smallest variable that setup adds at a save, as counted once the store has been compacted, and logs
// "probe: free N", as it does at the start. A store that is this full from the start makes the stock firmware compact
// it at each of its own writes, which takes minutes, so it is filled only once the start has done its writes.
#include <algorithm>
#include <utility>

#include "board/main.h"
#include "board/platform/debug_log.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/vendor/key_code_input.h"
#include "uefi/vendor/post_services.h"

namespace {

constexpr EFI_GUID kFillerVendor = "434E8B2F-46FA-47A1-B599-2E95C2D179C0"_guid;
constexpr uint32_t kFillerAttributes = kFirmwareVariable;
// Less than the record of the front page's order, the smallest that a save adds: 60 bytes of header, 28 of name and
// 10 of value.
constexpr uint64_t kBytesLeft = 92;
// A record's value is padded to this.
constexpr uint64_t kRecordAlignment = 4;
// The header and name of one filler record, until the first write has measured them.
constexpr uint64_t kGuessedOverhead = 96;
constexpr uint16_t kFillKey = SCAN_F11;

// The runtime services table leaves this service untyped, since the driver and the board never call it.
using QueryVariableInfo = EFI_STATUS (*)(uint32_t attributes, uint64_t* storageSize, uint64_t* remainingSize,
                                         uint64_t* largestVariableSize);

decltype(KeyCodeInputProtocol::ReadKey) gRealReadKey;
uint32_t gFillers = 0;

uint64_t FreeBytes(uint64_t* largest = nullptr) {
    uint64_t size = 0, remaining = 0, largestVariable = 0;
    reinterpret_cast<QueryVariableInfo>(gRT->QueryVariableInfo)(kFillerAttributes, &size, &remaining, &largestVariable);
    if (largest) *largest = largestVariable;
    return remaining;
}

std::u16string FillerName(uint32_t number) { return Format(u"Filler%04d", number); }

// The value of each record comes as large as the store takes, and the last ones leave either nothing to fill or room
// for one more record.
void FillStore() {
    uint64_t largest = 0;
    uint64_t overhead = kGuessedOverhead;
    uint64_t left = FreeBytes(&largest);
    uint64_t chunk = largest > overhead ? largest - overhead : kRecordAlignment;
    while (left > kBytesLeft + overhead) {
        const uint64_t wanted = left - kBytesLeft - overhead;
        uint64_t size = std::min(chunk, wanted);
        if (const uint64_t rest = wanted - size; rest > 0 && rest < overhead + kRecordAlignment)
            size = size > overhead + kRecordAlignment ? size - overhead - kRecordAlignment : size;
        const Bytes filler(size, static_cast<uint8_t>(gFillers));
        const EFI_STATUS status = WriteVariable({FillerName(gFillers), kFillerVendor}, kFillerAttributes, filler);
        if (EFI_ERROR(status)) {
            board::Log(Format("probe: %d bytes refused: %r", size, status));
            if (chunk <= kRecordAlignment) break;
            chunk = AlignUp(chunk / 2, kRecordAlignment);
            continue;
        }
        ++gFillers;
        const uint64_t now = FreeBytes();
        overhead = left - now - size;
        left = now;
    }
    board::Log(Format("probe: free %d in %d fillers", FreeBytes(), gFillers));
}

EFI_STATUS ReadKey(KeyCodeInputProtocol* self, KeyRecord* key) {
    const EFI_STATUS status = gRealReadKey(self, key);
    if (EFI_ERROR(status) || key->scanCode != kFillKey) return status;
    FillStore();
    *key = {};
    return EFI_NOT_READY;
}

}  // namespace

EFI_STATUS TestImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    board::PrepareBoard();
    KeyCodeInputProtocol* keys = ProtocolOn<KeyCodeInputProtocol>(gST->ConsoleInHandle);
    gRealReadKey = std::exchange(keys->ReadKey, ReadKey);
    board::Log(Format("probe: free %d at the start", FreeBytes()));
    const EFI_STATUS status = board::StartSetupDriver();
    return EFI_ERROR(status) ? status : Locate<PostServicesProtocol>()->RunBootFlow();
}
