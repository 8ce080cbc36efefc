// The operand stack of an expression, and the operators that need nothing but their operands.
#pragma once

#include "engine/forms/expression/expression.h"

// The first failure sticks, and later pops give empty values, so that an operator needs no check of its own.
class ValueStack {
public:
    EFI_STATUS Status() const { return status_; }
    bool Ok() const { return !EFI_ERROR(status_); }
    void Fail(EFI_STATUS status);
    size_t Size() const { return values_.size(); }

    void Push(ExprValue value) { values_.push_back(std::move(value)); }
    void Push(ExprResult result);

    ExprValue Pop();
    bool PopBoolean();
    uint64_t PopNumber(EFI_STATUS whenMistyped = EFI_INVALID_PARAMETER);
    // A question id or a string token.
    uint16_t PopId();
    std::u16string PopText(EFI_STATUS whenMistyped = EFI_UNSUPPORTED, EFI_STATUS whenMissing = EFI_NOT_FOUND);

private:
    std::vector<ExprValue> values_;
    EFI_STATUS status_ = EFI_SUCCESS;
};

// Negative, zero or positive; nothing for values that cannot be compared. Numbers compare as signed.
std::optional<int> CompareValues(const ExprValue& left, const ExprValue& right);

// Each returns false, and does nothing, when the opcode is not one of its kind.

// Sized constants, logic, comparisons, arithmetic and CONDITIONAL.
bool ApplyNumericOperator(IfrOp op, ValueStack& stack);
// Conversions and the operations on strings.
bool ApplyStringOperator(IfrOp op, ValueStack& stack);
