#include "board/boot/board_variant.h"

#include "uefi/base/protocols.h"
#include "uefi/vendor/platform_state.h"

namespace board {
namespace {

constexpr uint8_t kDctVariant = 1;

BoardInfoProtocol gBoardInfo{
    .unusedOperation = nullptr,
    .GetItem =
        [](BoardInfoProtocol*, uint16_t item, uint8_t* value) {
            if (item != BoardInfoProtocol::kBoardVariantItem) return EFI_NOT_FOUND;
            *value = kDctVariant;
            return EFI_SUCCESS;
        },
};

}  // namespace

void InstallBoardVariant() { InstallOnNewHandle(gBoardInfo); }

}  // namespace board
