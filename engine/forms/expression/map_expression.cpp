#include "engine/forms/expression/value_stack.h"
#include "engine/values/variables.h"

namespace {

// The fields of GET and SET.
constexpr size_t kStoreId = 2;
constexpr size_t kStoreOffset = 4;
constexpr size_t kStoreType = 6;

const ExprValue& UndefinedValue() {
    static const ExprValue undefined{IfrType::Undefined};
    return undefined;
}

size_t WidthOf(IfrType type) {
    if (type <= IfrType::Uint64) return size_t{1} << static_cast<uint8_t>(type);
    if (type == IfrType::Boolean) return 1;
    if (type == IfrType::Time) return sizeof(EFI_IFR_TYPE_VALUE::time);
    if (type == IfrType::Date) return sizeof(EFI_IFR_TYPE_VALUE::date);
    return type == IfrType::String ? sizeof(EFI_STRING_ID) : 0;
}

void AccessStorage(IfrOp op, const ControlRecord& control, ValueStack& stack) {
    const auto index = FindVariableByVarStoreId(op.U16(kStoreId), control.hiiHandle);
    if (!index) return stack.Fail(EFI_NOT_FOUND);
    const size_t width = WidthOf(IfrType{op.U8(kStoreType)});
    if (op.Is(IfrOpcode::Get)) {
        const auto number = ReadVariableNumber(*index, op.U16(kStoreOffset), width);
        return stack.Push(number ? ExprValue::Number(*number) : UndefinedValue());
    }
    const ExprValue value = stack.Pop();
    if (value.IsNumber()) WriteVariableNumber(*index, op.U16(kStoreOffset), width, value.number);
    stack.Push(value);
}

// Opcodes that these expressions do not have are passed over.
void Apply(IfrOp op, const ControlRecord& control, ValueStack& stack) {
    if (op.Is(IfrOpcode::This)) {
        stack.Push(GetQuestionValue(control.questionId, control.page));
    } else if (op.Is(IfrOpcode::Get, IfrOpcode::Set)) {
        AccessStorage(op, control, stack);
    } else if (op.Is(IfrOpcode::Undefined)) {
        stack.Fail(EFI_ABORTED);
    } else {
        ApplyNumericOperator(op, stack);
    }
}

ExprValue ValueOfSingle(IfrOp op, const ControlRecord& control) {
    ValueStack stack;
    Apply(op, control, stack);
    const ExprValue value = stack.Pop();
    return stack.Ok() ? value : UndefinedValue();
}

// The scope of a MAP holds pairs of a value to match and a result.
ExprValue Map(IfrOp map, const ExprValue& value, const ControlRecord& control) {
    IfrOp match = map.OpensScope() ? map.Next() : IfrOp();
    for (; match && !match.Is(IfrOpcode::End); match = match.AfterScope().AfterScope()) {
        if (CompareValues(ValueOfSingle(match, control), value) == 0) return ValueOfSingle(match.AfterScope(), control);
    }
    return UndefinedValue();
}

}  // namespace

ExprValue EvaluateMapExpression(IfrOp first, const ControlRecord& control) {
    ValueStack stack;
    for (IfrOp op{first.WithScope()}; op && stack.Ok();) {
        if (op.Is(IfrOpcode::Map)) {
            stack.Push(Map(op, stack.Pop(), control));
            op = op.AfterScope();
        } else {
            Apply(op, control, stack);
            op = op.Next();
        }
    }
    const ExprValue result = stack.Pop();
    return stack.Ok() ? result : UndefinedValue();
}
