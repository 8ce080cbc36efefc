#include "update/internet/network_stack.h"

#include "frontend/dialogs/message_box.h"
#include "uefi/base/variable.h"
#include "uefi/vendor/setup_variable.h"

namespace {

constexpr VariableId kNetworkStack{u"NetworkStackVar", "D1405D16-7AFC-4695-BB12-41459D3695A2"_guid};
constexpr size_t kNetworkStackSize = 8;
constexpr uint8_t kStackEnabled = 1;
constexpr VariableId kSetup{kSetupVariableName, kSetupVariableGuid};
constexpr size_t kNetworkRomsOffset = offsetof(SetupVariable, csmNetworkRoms);
constexpr uint8_t kUefiNetworkDrivers = 6;

}  // namespace

bool NetUpdate_EnableNetworkStack() {
    uint32_t stackAttributes = kStoredVariable, setupAttributes = 0;
    Bytes stack = ReadVariable(kNetworkStack, &stackAttributes).value_or(Bytes(kNetworkStackSize));
    Bytes setup = ReadVariable(kSetup, &setupAttributes).value_or(Bytes{});
    if (stack[0] == kStackEnabled && ReadAt<uint8_t>(setup, kNetworkRomsOffset) == kUefiNetworkDrivers) return true;
    if (!ShowMessageByIds(Str::EnableNetworkTitle, Str::EnableNetwork, MessageBoxType::YesNo)) return false;

    stack[0] = kStackEnabled;
    const bool written =
        WriteAt(setup, kNetworkRomsOffset, kUefiNetworkDrivers) &&
        !EFI_ERROR(WriteVariable(kNetworkStack, stackAttributes, stack)) &&
        !EFI_ERROR(WriteVariable(kSetup, setupAttributes, setup)) &&
        !EFI_ERROR(WriteFirmwareOnlyVariableAs<uint8_t>({kEnterUpdaterName, kEnterUpdaterGuid}, 1, kFirmwareVariable));
    if (written) gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    ShowMessageByIds(Str::EnableNetworkTitle, Str::UpdateFailed, MessageBoxType::Ok);
    return false;
}
