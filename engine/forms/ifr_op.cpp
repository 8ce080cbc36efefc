#include "engine/forms/ifr_op.h"

#include <algorithm>

namespace {

using enum IfrOpcode;

size_t NumericWidth(IfrOp op) { return size_t{1} << (op.U8(IfrField::kKindFlags) & EFI_IFR_NUMERIC_SIZE); }

// A NUMERIC holds its minimum, maximum and step, each as wide as its value.
uint64_t NumericLimit(IfrOp op, size_t position) {
    return op.Number(IfrField::kNumericLimits + position * NumericWidth(op), NumericWidth(op));
}

}  // namespace

IfrOp::IfrOp(ByteView rest) {
    if (rest.size() < kIfrHeaderSize) return;
    const size_t length = rest[1] & kIfrLengthMask;
    if (length >= kIfrHeaderSize && length <= rest.size()) rest_ = rest;
}

ByteView IfrOp::From(size_t offset) const { return rest_.first(Length()).subspan(std::min(offset, Length())); }

uint64_t IfrOp::Number(size_t offset, size_t width) const {
    const ByteView field = From(offset);
    return LoadLittleEndian(field.first(std::min(width, field.size())));
}

EFI_GUID IfrOp::Guid(size_t offset) const { return ReadAt<EFI_GUID>(From(offset)).value_or(EFI_GUID{}); }

ByteView IfrOp::WithScope() const {
    size_t size = Length();
    if (OpensScope()) {
        for (const IfrOp op : Scope()) size += op.Length();
        size += IfrOp(rest_.subspan(size)).Length();
    }
    return rest_.first(size);
}

IfrOp::Range IfrOp::Scope() const { return Range({OpensScope() ? Next() : IfrOp(), 1}); }

IfrOp::Range IfrOp::Onward() const {
    constexpr size_t kMoreThanCanClose = SIZE_MAX / 2;
    return Range({*this, kMoreThanCanClose});
}

IfrOp IfrOp::FindInScope(IfrOpcode code) const {
    for (const IfrOp op : Scope()) {
        if (op.Is(code)) return op;
    }
    return {};
}

std::vector<IfrOp> EnclosingOpcodes(IfrOp first, IfrOp target) {
    std::vector<IfrOp> open;
    for (const IfrOp op : first.Onward()) {
        if (op == target) return open;
        if (op.Is(End) && !open.empty()) open.pop_back();
        if (op.OpensScope()) open.push_back(op);
    }
    return {};
}

bool IsQuestion(IfrOp op) {
    return op.Is(OneOf, Checkbox, Numeric, Password, Action, ResetButton, Ref, Date, Time, String, OrderedList);
}

bool IsCondition(IfrOp op) { return op.Is(SuppressIf, GrayOutIf, DisableIf); }

bool IsCheck(IfrOp op) { return op.Is(InconsistentIf, NoSubmitIf); }

uint16_t GetPromptToken(IfrOp op) { return IsQuestion(op) ? op.U16(IfrField::kPrompt) : 0; }

uint16_t GetHelpToken(IfrOp op) { return IsQuestion(op) || op.Is(Text) ? op.U16(IfrField::kHelp) : 0; }

uint16_t GetTitleToken(IfrOp op) {
    if (op.Is(Form)) return op.U16(IfrField::kFormTitle);
    if (op.Is(Subtitle)) return op.U16(IfrField::kPrompt);
    return op.Is(FormSet) ? op.U16(IfrField::kFormSetTitle) : 0;
}

uint64_t GetMinimum(IfrOp op) {
    if (op.Is(Numeric)) return NumericLimit(op, 0);
    if (op.Is(Password)) return op.U16(IfrField::kMinimumLength);
    return op.Is(String) ? op.U8(IfrField::kMinimumLength) : 0;
}

uint64_t GetMaximum(IfrOp op) {
    if (op.Is(Numeric)) return NumericLimit(op, 1);
    if (op.Is(Password)) return op.U16(IfrField::kPasswordMaximumLength);
    return op.Is(String) ? op.U8(IfrField::kStringMaximumLength) : 0;
}

uint64_t GetStep(IfrOp op) { return op.Is(Numeric) ? NumericLimit(op, 2) : 0; }

size_t GetOptionWidth(IfrOp option) {
    const uint8_t type = option.U8(IfrField::kOptionType);
    return IfrType{type} <= IfrType::Uint64 ? size_t{1} << type : 1;
}

uint16_t GetStorageWidth(IfrOp op) {
    switch (op.Code()) {
        case OneOf:
        case Numeric: return static_cast<uint16_t>(NumericWidth(op));
        case Checkbox: return 1;
        case Password:
        case String: return static_cast<uint16_t>(GetMaximum(op) * sizeof(char16_t));
        case Date: return sizeof(EFI_IFR_TYPE_VALUE::date);
        case Time: return sizeof(EFI_IFR_TYPE_VALUE::time);
        default: return 0;
    }
}

uint16_t GetOptionSuppressQuestion(IfrOp condition, IfrOp op) {
    constexpr uint16_t kNone = 0xFFFF;
    if (!condition.Is(SuppressIf)) return kNone;
    IfrOp innermost;
    for (const IfrOp open : EnclosingOpcodes(condition, op)) {
        if (open.Is(SuppressIf)) innermost = open;
    }
    const IfrOp comparison = innermost.FindInScope(EqIdVal);
    return comparison ? comparison.U16(IfrField::kSecondOperand) : kNone;
}
