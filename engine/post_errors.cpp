#include "engine/post_errors.h"

#include "engine/boot/post/bgrt.h"
#include "engine/boot_flow.h"
#include "engine/text/screen.h"
#include "engine/values/variables.h"
#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/vendor/post_error.h"

namespace {

constexpr uint8_t kKeyboardNotStarted = 2;
constexpr uint8_t kPromptingErrorCode = 11;

// A fast boot looks for errors only when there is a keyboard to answer with, and never stops for a new one.
void CollectErrors(PostErrorStateProtocol& errors, const SetupVariable& setup) {
    const bool fastBoot = ReadStoredBootFlow() == BootFlowRequest::FastBoot;
    if (!fastBoot || (setup.fastBoot && setup.fastBootKeyboard != kKeyboardNotStarted)) errors.Collect();
    if (fastBoot) errors.errorFound = 0;
}

bool NeedsPrompt(PostErrorStateProtocol& errors, const SetupVariable& setup) {
    const auto* check = Locate<PostErrorCheckProtocol>();
    if (!check || check->Check(&errors) != EFI_SUCCESS) return false;
    return errors.errorFound == 1 || errors.promptForced == 1 ||
           (setup.postErrorPending == 1 && setup.postErrorCode == kPromptingErrorCode);
}

bool Prompt(PostErrorStateProtocol& errors) {
    ClearGraphicsScreen();
    InvalidateBgrt();
    uint8_t enterSetup = 0;
    return errors.Prompt(&enterSetup) == PostErrorStateProtocol::kEnterSetup || enterSetup == 1;
}

void ClearCmosFailFlag() {
    const VariableId id{kCmosFailFlagName, kCmosFailFlagGuid};
    const auto flag = ReadVariableAs<CmosFailFlag>(id);
    if (flag && flag->failed == 1) WriteVariableAs(id, kStoredVariable, CmosFailFlag{flag->reserved, 0});
}

}  // namespace

bool RunBootErrorPrompt() {
    auto* errors = Locate<PostErrorStateProtocol>();
    if (!errors) return false;
    const SetupVariable setup = ReadStoredSetup().value_or(SetupVariable{});
    CollectErrors(*errors, setup);
    const bool enterSetup = NeedsPrompt(*errors, setup) && Prompt(*errors);
    ClearCmosFailFlag();
    return enterSetup;
}
