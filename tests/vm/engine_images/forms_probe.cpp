// Builds the engine data from every form set of the machine, logs what came of each, and saves one changed setting.
#include "board/platform/debug_log.h"
#include "engine/forms/conditions.h"
#include "engine/forms/expression/expression.h"
#include "engine/forms/form_sets.h"
#include "engine/forms/options.h"
#include "engine/startup.h"
#include "engine/values/changes.h"
#include "engine/values/control_values.h"
#include "engine/values/defaults.h"
#include "tests/vm/engine_images/engine_probe.h"
#include "uefi/base/format.h"
#include "uefi/hardware.h"

namespace {

struct Tally {
    size_t pages = 0;
    size_t controls = 0;
    size_t conditions = 0;
    size_t faults = 0;
};

// Adds one control to the tally. A fault is logged and counted, and the examination goes on, so
// one control can add several.
void Examine(const ControlRecord& control, Tally& tally) {
    const auto fault = [&](const char* what, EFI_STATUS status) {
        ++tally.faults;
        board::Log(
            Format("probe: fault in the %a of \"%s\": %r", what, HiiText(control.hiiHandle, control.prompt), status));
    };
    ++tally.controls;
    auto conditions = EnclosingOpcodes(control.condition, control.ifr);
    // A check is itself the expression to evaluate, so it replaces the list of opcodes around it.
    if (control.IsCheck()) conditions = {control.condition};
    for (const IfrOp condition : conditions) {
        // Other opcodes can enclose a control too; they are neither evaluated nor counted as
        // conditions.
        if (!IsCondition(condition) && !IsCheck(condition)) continue;
        ++tally.conditions;
        if (const EFI_STATUS status = EvaluateExpression(condition, control).status) fault("condition", status);
    }
    // Only a value that lives outside plain variables and is not merely cached has to be readable
    // here. A control without a value, with size 0, is passed over as well.
    const bool isRouted = !IsPlainVariable(control.variableIndex) &&
                          !(gVariableList[control.variableIndex].flags & VariableFlag::kCacheOnly);
    if (GetValueSize(control) && isRouted && ReadSetupVariable(control.variableIndex).empty())
        fault("value", EFI_NOT_FOUND);
}

// Pages of all form sets share one list, so the handle picks out those of this set, and the tally
// starts from zero for each call.
void ReportFormSet(EFI_HII_HANDLE handle) {
    Tally tally;
    for (const PageRecord& page : gPageList) {
        if (page.hiiHandle != handle) continue;
        ++tally.pages;
        for (const ControlRecord* control : page.controls) Examine(*control, tally);
    }
    board::Log(Format("probe: \"%s\" pages %d controls %d conditions %d faults %d",
                      HiiText(handle, GetFormSetTitleTokens(handle)->title), tally.pages, tally.controls,
                      tally.conditions, tally.faults));
}

}  // namespace

EFI_STATUS TestImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE* table) {
    TakeOverFromDriver(table);
    board::Log(Format("probe: built %r", BuildSetupData()));
    for (const PageRecord& page : gPageList) {
        // Such a page only serves to find its form set, whose pages are then all examined.
        if (page.number == 1 || (page.flags & PageFlag::kTopLevel)) ReportFormSet(page.hiiHandle);
    }

    // Gives SaveChanges something to save, so it has to come first.
    WriteVariableNumber(VariableIndex::kSetup, offsetof(SetupVariable, hideStorageList), 1, 1);
    board::Log(Format("probe: saved %d", SaveChanges()));
    board::Log(Format("probe: user defaults %r", SaveUserDefaults()));
    // The defaults are loaded after both saves and discarded at once, so this step runs without a
    // save of its own.
    LoadDefaults(gStdDefaultsCache);
    DiscardChanges();
    ShutdownEngine();
    board::Log("probe: done");
    hw::Halt();
}
