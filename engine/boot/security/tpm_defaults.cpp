#include "engine/boot/security/tpm_defaults.h"

#include "engine/forms/records.h"
#include "engine/values/variables.h"
#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/hardware.h"
#include "uefi/vendor/platform_state.h"

namespace {

constexpr VariableId kPcrBitmap{u"PCRBitmap", "70FFF0FF-A543-45B9-8BE3-1BDB90412080"_guid};
constexpr uint64_t kTpmAccessRegister = 0xFED40000;
constexpr uint8_t kNothingDecodes = 0xFF;
constexpr size_t kSm3Bank = 4;

struct CopiedSetting {
    uint8_t SetupVariable::*field;
    size_t tpmByte;
};

constexpr CopiedSetting kCopiedSettings[] = {
    {&SetupVariable::tpmDeviceType, 19},    {&SetupVariable::tpmSupportDefault, 3},
    {&SetupVariable::tpmState, 4},          {&SetupVariable::tpmError, 8},
    {&SetupVariable::tpmOperation, 9},      {&SetupVariable::tpmEnabledStatus, 10},
    {&SetupVariable::tpmActiveStatus, 11},  {&SetupVariable::tpmHardware, 12},
    {&SetupVariable::tpmOwnedStatus, 13},   {&SetupVariable::tpm20Device, 14},
    {&SetupVariable::tpmInterfaceType, 23},
};

}  // namespace

void ApplyTpmSetupDefaults() {
    const auto* tpm = Locate<TpmInfoProtocol>();
    const auto index = FindVariable(kSetupVariableName, kSetupVariableGuid);
    auto setup = tpm && index ? ReadAt<SetupVariable>(CopyCacheEntry(*index)) : std::nullopt;
    if (!setup) return;

    for (const auto [field, tpmByte] : kCopiedSettings) (*setup).*field = tpm->settings[tpmByte];
    setup->tpmAbsent = setup->discreteTpm != 0 && hw::ReadMmio8(kTpmAccessRegister) == kNothingDecodes;

    // A bank's questions take its bit as their value, except that SM3 is supported as 0 or 1.
    // The TPM's driver publishes the banks; a copy that an operating system could have written chooses none.
    const uint8_t activeBanks = ReadFirmwareOnlyVariableAs<uint8_t>(kPcrBitmap).value_or(0);
    for (size_t bank = 0; bank <= kSm3Bank; ++bank) {
        setup->pcrBankActive[bank] = activeBanks & 1 << bank;
        setup->pcrBankSupported[bank] = tpm->supportedPcrBanks & 1 << bank;
    }
    setup->pcrBankSupported[kSm3Bank] >>= kSm3Bank;
    WriteVariableField(*index, 0, BytesOf(*setup));
}
