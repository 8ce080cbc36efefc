// Whether a control is shown, greyed out or hidden, whether a check fails, and the conditions that mark special rows.
#pragma once

#include <optional>
#include <string>

#include "engine/forms/records.h"

enum class ConditionState : uint8_t { Shown = 0, Hidden = 1, GreyedOut = 3, Inconsistent = 4, NotSubmittable = 5 };

ConditionState EvaluateControlCondition(const ControlRecord& control);

// Each shows the message of the first failing check and returns true when there is one.
bool CheckInconsistentIf(const PageRecord& page);
bool CheckNoSubmitIf();

// A control is special when a condition around it tests a variable that the setup-data blob lists as special: it
// stands for a list with a row for each element, or it is a link that acts.
enum class SpecialKind : uint32_t {
    None = 0,
    BootOptions = 1,
    ExitAction = 2,
    LinkTable = 3,
    Languages = 5,
    LegacyGroups = 7,
    SecuredDrives = 8,
    DriverPages = 14,
    DriverHealth = 16,
    ControllerHealth = 17,
    DriverOptions = 18,
};

namespace SpecialFlag {
constexpr uint32_t kActs = 0x01;
constexpr uint32_t kBootsFvFile = 0x02;
constexpr uint32_t kBootsFilePath = 0x04;
constexpr uint32_t kNotifiesDriver = 0x08;
}  // namespace SpecialFlag

// Stored in the setup-data blob and handed to drivers in this layout.
struct SpecialVariable {
    EFI_GUID guid = {};       // Of the variable; with kBootsFvFile also the name of the file.
    char16_t paths[40] = {};  // Separated by '|'; always terminated.
    uint32_t flags = 0;
    SpecialKind kind = SpecialKind::None;
};
static_assert(sizeof(SpecialVariable) == 104);

// The value of a special condition whose control stands for a whole list.
constexpr uint16_t kListValued = 0xFFFF;

struct SpecialCondition {
    const SpecialVariable* record;
    uint32_t variableIndex;  // The variable that the condition tests.
    IfrOp comparison;
    uint16_t value;  // kListValued, or the element or action that the control stands for.
};

std::optional<SpecialCondition> FindSpecialCondition(const ControlRecord& control);
bool IsListValued(const ControlRecord& control);

// The variable of the question that the control's outermost condition compares, or 0.
uint32_t FindConditionVariable(const ControlRecord& control);
