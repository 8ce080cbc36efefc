#include "engine/forms/expression/value_stack.h"

namespace {

using enum IfrOpcode;

bool OrderSatisfies(IfrOpcode comparison, int order) {
    switch (comparison) {
        case Equal: return order == 0;
        case NotEqual: return order != 0;
        case GreaterThan: return order > 0;
        case GreaterEqual: return order >= 0;
        case LessThan: return order < 0;
        default: return order <= 0;
    }
}

void Compare(IfrOpcode comparison, ValueStack& stack) {
    const ExprValue right = stack.Pop();
    const ExprValue left = stack.Pop();
    const auto order = CompareValues(left, right);
    if (!order || right.type == IfrType::Time || right.type == IfrType::Date) return stack.Fail(EFI_INVALID_PARAMETER);
    stack.Push(ExprValue::Boolean(OrderSatisfies(comparison, *order)));
}

std::optional<uint64_t> Calculate(IfrOpcode operation, uint64_t left, uint64_t right) {
    constexpr uint64_t kShiftMask = 63;
    const auto right32 = static_cast<uint32_t>(right);
    switch (operation) {
        case BitwiseAnd: return left & right;
        case BitwiseOr: return left | right;
        case ShiftLeft: return left << (right & kShiftMask);
        case ShiftRight: return left >> (right & kShiftMask);
        case Add: return left + right;
        case Subtract: return left - right;
        case Multiply: return left * right32;
        default:
            if (right32 == 0) return std::nullopt;
            return operation == Divide ? left / right32 : left % right32;
    }
}

}  // namespace

void ValueStack::Fail(EFI_STATUS status) {
    if (Ok()) status_ = status;
}

void ValueStack::Push(ExprResult result) {
    if (EFI_ERROR(result.status)) return Fail(result.status);
    Push(std::move(result.value));
}

ExprValue ValueStack::Pop() {
    if (values_.empty()) Fail(EFI_ACCESS_DENIED);
    if (!Ok()) return {};
    ExprValue value = std::move(values_.back());
    values_.pop_back();
    return value;
}

bool ValueStack::PopBoolean() {
    const ExprValue value = Pop();
    if (value.type != IfrType::Boolean) Fail(EFI_INVALID_PARAMETER);
    return value.number != 0;
}

uint64_t ValueStack::PopNumber(EFI_STATUS whenMistyped) {
    const ExprValue value = Pop();
    if (!value.IsNumber()) Fail(whenMistyped);
    return value.number;
}

uint16_t ValueStack::PopId() {
    const uint64_t id = PopNumber(EFI_NOT_FOUND);
    if (id > UINT16_MAX) Fail(EFI_NOT_FOUND);
    return static_cast<uint16_t>(id);
}

std::u16string ValueStack::PopText(EFI_STATUS whenMistyped, EFI_STATUS whenMissing) {
    ExprValue value = Pop();
    if (value.type != IfrType::String) Fail(whenMistyped);
    if (!value.text) Fail(whenMissing);
    return std::move(value.text).value_or(u"");
}

std::optional<int> CompareValues(const ExprValue& left, const ExprValue& right) {
    if (left.text && right.text) return left.text->compare(*right.text);
    if (!left.IsNumber() || !right.IsNumber()) return std::nullopt;
    const auto a = static_cast<int64_t>(left.number);
    const auto b = static_cast<int64_t>(right.number);
    return (a > b) - (a < b);
}

bool ApplyNumericOperator(IfrOp op, ValueStack& stack) {
    if (op.Is(Uint8, Uint16, Uint32, Uint64)) {
        const uint8_t sizeCode = static_cast<uint8_t>(op.Code()) - static_cast<uint8_t>(Uint8);
        stack.Push(ExprValue::Number(op.Number(IfrField::kOperand, size_t{1} << sizeCode), IfrType{sizeCode}));
    } else if (op.Is(And, Or)) {
        const bool right = stack.PopBoolean();
        const bool left = stack.PopBoolean();
        stack.Push(ExprValue::Boolean(op.Is(And) ? left && right : left || right));
    } else if (op.Is(Not)) {
        stack.Push(ExprValue::Boolean(!stack.PopBoolean()));
    } else if (op.Is(Equal, NotEqual, GreaterThan, GreaterEqual, LessThan, LessEqual)) {
        Compare(op.Code(), stack);
    } else if (op.Is(BitwiseAnd, BitwiseOr, ShiftLeft, ShiftRight, Add, Subtract, Multiply, Divide, Modulo)) {
        const uint64_t right = stack.PopNumber();
        const auto result = Calculate(op.Code(), stack.PopNumber(), right);
        result ? stack.Push(ExprValue::Number(*result)) : stack.Fail(EFI_INVALID_PARAMETER);
    } else if (op.Is(Conditional)) {
        ExprValue whenTrue = stack.Pop();
        ExprValue whenFalse = stack.Pop();
        stack.Push(std::move(stack.PopBoolean() ? whenTrue : whenFalse));
    } else {
        return false;
    }
    return true;
}
