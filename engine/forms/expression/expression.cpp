#include "engine/forms/expression/expression.h"

#include <algorithm>
#include <map>

#include "engine/forms/expression/value_stack.h"
#include "engine/forms/parse/links.h"
#include "engine/hii_strings.h"
#include "engine/values/control_values.h"
#include "uefi/base/text.h"

namespace {

constexpr uint16_t kUefiVersion = 0x0231;
constexpr size_t kDeepestRule = 16;  // The firmware's stack is small.

size_t NumberWidth(const ControlRecord& question) {
    const size_t width =
        question.type == ControlType::OrderedList ? question.storageWidth : GetStorageWidth(question.ifr);
    return std::min(width, sizeof(uint64_t));
}

ExprResult NumberOf(const ControlRecord* question) {
    if (!question) return {.value = ExprValue::Number(0)};
    const auto number =
        ReadVariableNumber(question->variableIndex, GetStorageOffset(*question), NumberWidth(*question));
    return {.value = ExprValue::Number(number.value_or(0))};
}

// The checks of a question follow it on its page.
const ControlRecord* OwnerOfCheck(const PageRecord& page, IfrOp check) {
    const ControlRecord* owner = nullptr;
    for (const ControlRecord* control : page.controls) {
        if (!control->IsCheck()) {
            owner = control;
        } else if (control->condition == check) {
            return owner;
        }
    }
    return nullptr;
}

class Evaluator {
public:
    Evaluator(const ControlRecord& control, IfrOp check) : control_(control), check_(check) {}

    // Runs up to the first opcode that is no part of an expression.
    ExprResult Run(IfrOp first) {
        ValueStack stack;
        for (const IfrOp op : first.Onward()) {
            const bool applied = ApplyNumericOperator(op, stack) || ApplyStringOperator(op, stack) ||
                                 ApplyConstant(op, stack) || ApplyReference(op, stack);
            if (!applied || !stack.Ok()) break;
            if (noValue_) return {};
        }
        ExprValue value = stack.Pop();
        if (stack.Size() != 0) stack.Fail(EFI_INVALID_PARAMETER);
        return {stack.Status(), stack.Ok() ? std::move(value) : ExprValue{}};
    }

private:
    bool ApplyConstant(IfrOp op, ValueStack& stack) const {
        using enum IfrOpcode;
        if (op.Is(True, False)) {
            stack.Push(ExprValue::Boolean(op.Is(True)));
        } else if (op.Is(Zero, One)) {
            stack.Push(ExprValue::Number(op.Is(One), IfrType::Uint8));
        } else if (op.Is(Ones)) {
            stack.Push(ExprValue::Number(UINT64_MAX));
        } else if (op.Is(Version)) {
            stack.Push(ExprValue::Number(kUefiVersion, IfrType::Uint16));
        } else if (op.Is(Undefined)) {
            stack.Push(ExprValue{});
        } else if (op.Is(BitwiseNot)) {
            stack.Push(ExprValue::Number(~stack.PopNumber()));
        } else if (op.Is(Dup)) {
            const ExprValue value = stack.Pop();
            stack.Push(value);
            stack.Push(value);
        } else {
            return false;
        }
        return true;
    }

    // The opcodes that refer to questions, strings and rules.
    bool ApplyReference(IfrOp op, ValueStack& stack) {
        using enum IfrOpcode;
        const uint16_t operand = op.U16(IfrField::kOperand);
        if (op.Is(EqIdVal, EqIdId, EqIdValList)) {
            stack.Push(Question(operand));
            CompareQuestion(op, stack);
        } else if (op.Is(QuestionRef1, QuestionRef2)) {
            stack.Push(Question(op.Is(QuestionRef1) ? operand : stack.PopId()));
        } else if (op.Is(QuestionRef3)) {
            stack.Push(ForeignQuestion(op, stack.PopId()));
        } else if (op.Is(This)) {
            stack.Push(Question(control_.questionId));
        } else if (op.Is(StringRef1)) {
            stack.Push(ExprValue::Text(GetHiiString(control_.hiiHandle, operand)));
        } else if (op.Is(StringRef2)) {
            stack.Push(ExprValue::Text(HiiText(control_.hiiHandle, stack.PopId())));
        } else if (op.Is(RuleRef)) {
            stack.Push(RuleValue(op.U8(IfrField::kOperand)));
        } else {
            return false;
        }
        return true;
    }

    void CompareQuestion(IfrOp op, ValueStack& stack) const {
        const ExprValue value = stack.Pop();
        const uint16_t operand = op.U16(IfrField::kSecondOperand);
        if (op.Is(IfrOpcode::EqIdValList)) {
            ByteReader list{op.From(IfrField::kValueList)};
            bool found = false;
            for (size_t i = 0; i < operand && list.Remaining() >= sizeof(uint16_t); ++i) {
                found |= list.U16() == static_cast<uint16_t>(value.number);
            }
            return stack.Push(ExprValue::Boolean(found));
        }
        stack.Push(op.Is(IfrOpcode::EqIdId) ? Question(operand) : ExprResult{.value = ExprValue::Number(operand)});
        const auto order = CompareValues(value, stack.Pop());
        order ? stack.Push(ExprValue::Boolean(*order == 0)) : stack.Fail(EFI_INVALID_PARAMETER);
    }

    ExprResult Question(uint16_t id) const {
        const PageRecord* page = GetPageRecord(control_.page);
        if (!check_ || id != control_.questionId || !page || !page->IsLive())
            return GetQuestionValue(id, control_.page);

        // A check has no value of its own: it stands for the question that it belongs to.
        const ControlRecord* owner = OwnerOfCheck(*page, check_);
        if (!owner || owner->type != ControlType::String) return NumberOf(owner);
        std::u16string text = ReadControlText(*owner);
        if (text.empty()) return {EFI_NOT_STARTED};
        return {.value = ExprValue::Text(std::move(text))};
    }

    ExprResult ForeignQuestion(IfrOp op, uint16_t id) {
        if (const EFI_GUID formSet = op.Guid(IfrField::kSecondOperand); formSet != EFI_GUID{}) {
            const PageRecord* page = FindPageByFormSetGuid(formSet);
            return page ? GetQuestionValue(id, page->number) : Question(id);
        }
        const uint16_t pathToken = op.U16(IfrField::kOperand);
        if (!pathToken) return Question(id);
        auto pages = FindPagesByDevicePath(HiiText(control_.hiiHandle, pathToken));
        std::erase_if(pages,
                      [](const PageRecord* page) { return page->parent && !(page->flags & PageFlag::kTopLevel); });
        noValue_ = pages.size() > 1;
        return pages.size() == 1 ? GetQuestionValue(id, pages.front()->number) : Question(id);
    }

    ExprResult RuleValue(uint8_t id) {
        // Until a rule is done it reads as an error, which is what a rule that refers to itself gets.
        const auto [known, isNew] = rules_.try_emplace(id, ExprResult{EFI_INVALID_PARAMETER});
        const PageRecord* page = GetPageRecord(control_.page);
        if (!isNew || !page || ruleDepth_ == kDeepestRule) return known->second;
        for (const ControlRecord* rule : page->controls) {
            if (rule->type != ControlType::Rule || rule->questionId != id) continue;
            ++ruleDepth_;
            known->second = Run(rule->condition);
            --ruleDepth_;
            break;
        }
        return known->second;
    }

    const ControlRecord& control_;
    const IfrOp check_;
    std::map<uint8_t, ExprResult> rules_;
    size_t ruleDepth_ = 0;
    bool noValue_ = false;
};

}  // namespace

ExprResult EvaluateExpression(IfrOp start, const ControlRecord& control) {
    if (!IsCondition(start) && !IsCheck(start) && !start.Is(IfrOpcode::Value)) return {};
    return Evaluator(control, IsCheck(start) ? start : IfrOp()).Run(start.Next());
}

Bytes EvaluateDefaultExpression(const ControlRecord& control) {
    const IfrOp expression = control.ifr.FindInScope(IfrOpcode::Default).FindInScope(IfrOpcode::Value);
    const ExprResult result = EvaluateExpression(expression, control);
    if (!result.value.text && !result.value.IsNumber()) return {};
    Bytes value(GetControlStorageWidth(control));
    result.value.text ? StoreUcs2Field(value, *result.value.text) : StoreLittleEndian(value, result.value.number);
    return value;
}

ExprResult GetQuestionValue(uint16_t questionId, uint16_t page) {
    const PageRecord* record = GetPageRecord(page);
    if (!record || !record->IsLive()) return {EFI_NOT_FOUND};
    return NumberOf(FindQuestion(*record, questionId));
}

EFI_STATUS SetQuestionValue(uint16_t questionId, uint16_t page, uint64_t value) {
    const PageRecord* record = GetPageRecord(page);
    const ControlRecord* question = record ? FindQuestion(*record, questionId) : nullptr;
    if (!question) return EFI_NOT_FOUND;
    return WriteVariableNumber(question->variableIndex, GetStorageOffset(*question), NumberWidth(*question), value);
}
