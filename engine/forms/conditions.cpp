#include "engine/forms/conditions.h"

#include "engine/boot/security/passwords.h"
#include "engine/forms/expression/expression.h"
#include "engine/forms/parse/blob.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"

namespace {

enum class AccessOverride : uint32_t { None, Shown, GreyedOutForUser, HiddenForUser };

bool Holds(IfrOp condition, const ControlRecord& control) {
    const ExprResult result = EvaluateExpression(condition, control);
    return !EFI_ERROR(result.status) && result.value.IsNumber() && result.value.number != 0;
}

// A question of a FORM_MAP page reads and writes its value through expressions.
void RunMapExpressions(const ControlRecord& control) {
    for (const IfrOp op : control.ifr.Scope()) {
        if (op.Is(IfrOpcode::Read)) {
            const ExprValue value = EvaluateMapExpression(op.Next(), control);
            if (value.type != IfrType::Undefined) SetQuestionValue(control.questionId, control.page, value.number);
        } else if (op.Is(IfrOpcode::Write)) {
            EvaluateMapExpression(op.Next(), control);
        } else if (op.Is(IfrOpcode::Default) && op.Next().Is(IfrOpcode::Value)) {
            EvaluateMapExpression(op.Next().Next(), control);
        }
    }
}

ConditionState StateOf(IfrOp condition) {
    if (condition.Is(IfrOpcode::GrayOutIf)) return ConditionState::GreyedOut;
    if (condition.Is(IfrOpcode::InconsistentIf)) return ConditionState::Inconsistent;
    return condition.Is(IfrOpcode::NoSubmitIf) ? ConditionState::NotSubmittable : ConditionState::Hidden;
}

ConditionState StateFromConditions(const ControlRecord& control) {
    if (!control.condition || control.type == ControlType::Rule) return ConditionState::Shown;
    if (!control.ifr) return Holds(control.condition, control) ? StateOf(control.condition) : ConditionState::Shown;

    ConditionState state = ConditionState::Shown;
    for (const IfrOp op : EnclosingOpcodes(control.condition, control.ifr)) {
        if (!IsCondition(op) || !Holds(op, control)) continue;
        state = StateOf(op);
        if (state == ConditionState::Hidden) break;
    }
    return state;
}

bool ReportFailingCheck(const PageRecord& page, ControlType type, ConditionState failing, Str title) {
    for (const ControlRecord* control : page.controls) {
        if (control->type != type || EvaluateControlCondition(*control) != failing) continue;
        ShowEngineMessage(EngineText(title), HiiText(control->hiiHandle, control->condition.U16(IfrField::kOperand)));
        return true;
    }
    return false;
}

// The comparison that a SUPPRESS_IF or GRAYOUT_IF starts with.
IfrOp LeadingComparison(IfrOp condition) {
    if (!condition.Is(IfrOpcode::SuppressIf, IfrOpcode::GrayOutIf)) return {};
    IfrOp op = condition.Next();
    if (op.Is(IfrOpcode::Not)) op = op.Next();
    return op.Is(IfrOpcode::EqIdVal, IfrOpcode::EqIdValList) ? op : IfrOp();
}

uint32_t ComparedVariable(IfrOp comparison, const ControlRecord& control) {
    const PageRecord* page = GetPageRecord(control.page);
    if (!comparison || !page) return 0;
    const ControlRecord* question = FindQuestion(*page, comparison.U16(IfrField::kOperand));
    return question ? question->variableIndex : 0;
}

}  // namespace

ConditionState EvaluateControlCondition(const ControlRecord& control) {
    if (control.flags & ControlFlag::kMapExpressions) RunMapExpressions(control);

    const auto access = AccessOverride{(control.flags & ControlFlag::kAccessMask) >> 1};
    if (access == AccessOverride::None) return StateFromConditions(control);
    if (gAccessLevel != AccessLevel::User || access == AccessOverride::Shown) return ConditionState::Shown;
    return access == AccessOverride::GreyedOutForUser ? ConditionState::GreyedOut : ConditionState::Hidden;
}

bool CheckInconsistentIf(const PageRecord& page) {
    return ReportFailingCheck(page, ControlType::InconsistentIf, ConditionState::Inconsistent, Str::InconsistencyError);
}

bool CheckNoSubmitIf() {
    for (const PageRecord& page : gPageList) {
        if (page.IsLive() &&
            ReportFailingCheck(page, ControlType::NoSubmitIf, ConditionState::NotSubmittable, Str::SubmitError)) {
            return true;
        }
    }
    return false;
}

std::optional<SpecialCondition> FindSpecialCondition(const ControlRecord& control) {
    for (const IfrOp condition : EnclosingOpcodes(control.condition, control.ifr)) {
        const IfrOp comparison = LeadingComparison(condition);
        const uint32_t index = ComparedVariable(comparison, control);
        if (index == 0 || index >= gVariableList.size()) continue;
        for (const SpecialVariable& special : gSetupData.specialVariables) {
            if (special.guid != gVariableList[index].guid) continue;
            const size_t field = comparison.Is(IfrOpcode::EqIdVal) ? IfrField::kSecondOperand : IfrField::kValueList;
            return SpecialCondition{&special, index, comparison, comparison.U16(field)};
        }
    }
    return std::nullopt;
}

bool IsListValued(const ControlRecord& control) {
    const auto special = FindSpecialCondition(control);
    return special && special->value == kListValued;
}

uint32_t FindConditionVariable(const ControlRecord& control) {
    return ComparedVariable(LeadingComparison(control.condition), control);
}
