#include "engine/devices.h"
#include "engine/forms/expression/value_stack.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"

namespace {

enum class NumberFormat : uint8_t { Unsigned, Signed, LowerHex, UpperHex };
enum class FindFormat : uint8_t { CaseSensitive, CaseInsensitive };

constexpr uint64_t kNotFound = UINT64_MAX;

// A few opcodes could otherwise double a string until memory runs out.
constexpr size_t kLongestText = 0xFFFF;

void ExprToString(NumberFormat format, ValueStack& stack) {
    const ExprValue value = stack.Pop();
    if (value.type == IfrType::String) return stack.Push(value);
    if (value.type == IfrType::Boolean) return stack.Push(ExprValue::Text(value.number ? u"True" : u"False"));
    if (value.type > IfrType::Uint64 || format > NumberFormat::UpperHex) return stack.Fail(EFI_UNSUPPORTED);
    if (format <= NumberFormat::Signed) {
        return stack.Push(ExprValue::Text(Format(u"%d", static_cast<int64_t>(value.number))));
    }
    const std::u16string digits = Format(u"%x", value.number);
    stack.Push(ExprValue::Text(format == NumberFormat::LowerHex ? ToLower(digits) : digits));
}

void ExprToUint(ValueStack& stack) {
    const ExprValue value = stack.Pop();
    if (value.IsNumber()) return stack.Push(ExprValue::Number(value.number));
    if (value.type != IfrType::String) return stack.Fail(EFI_UNSUPPORTED);
    if (!value.text) return stack.Fail(EFI_NOT_FOUND);

    constexpr std::u16string_view kPrefix = u"0X";
    const std::u16string text = ToUpper(*value.text);
    uint64_t number = 0;
    if (const size_t prefix = text.find(kPrefix); prefix != text.npos) {
        for (const char16_t character : text.substr(prefix + kPrefix.size())) {
            const auto digit = DigitValue(character, 16);
            if (!digit) break;
            number = number << 4 | *digit;
        }
    }
    stack.Push(ExprValue::Number(number));
}

void ExprToBoolean(ValueStack& stack) {
    const ExprValue value = stack.Pop();
    if (value.IsNumber()) return stack.Push(ExprValue::Boolean(value.number != 0));
    if (value.type != IfrType::String) return stack.Push(value);
    if (!value.text) return stack.Fail(EFI_INVALID_PARAMETER);
    const bool isTrue = *value.text == u"true";
    stack.Push(isTrue || *value.text == u"false" ? ExprValue::Boolean(isTrue) : ExprValue{});
}

void ExprChangeCase(bool toUpper, ValueStack& stack) {
    std::u16string text = stack.PopText();
    auto* collation = LocateUnicodeCollation();
    if (!collation) return stack.Fail(EFI_NOT_FOUND);
    (toUpper ? collation->StrUpr : collation->StrLwr)(collation, text.data());
    stack.Push(ExprValue::Text(std::move(text)));
}

void ExprMatch(ValueStack& stack) {
    const std::u16string text = stack.PopText();
    const std::u16string pattern = stack.PopText();
    auto* collation = LocateUnicodeCollation();
    if (!collation) return stack.Fail(EFI_NOT_FOUND);
    stack.Push(ExprValue::Boolean(collation->MetaiMatch(collation, text.c_str(), pattern.c_str())));
}

void ExprCatenate(ValueStack& stack) {
    const std::u16string tail = stack.PopText();
    const std::u16string head = stack.PopText();
    if (head.size() + tail.size() > kLongestText) return stack.Fail(EFI_OUT_OF_RESOURCES);
    stack.Push(ExprValue::Text(head + tail));
}

void ExprFind(FindFormat format, ValueStack& stack) {
    if (format > FindFormat::CaseInsensitive) return stack.Fail(EFI_UNSUPPORTED);
    const uint64_t start = stack.PopNumber(EFI_UNSUPPORTED);
    std::u16string wanted = stack.PopText();
    std::u16string text = stack.PopText();
    if (format == FindFormat::CaseInsensitive) {
        wanted = ToUpper(wanted);
        text = ToUpper(text);
    }
    const size_t position = start < text.size() ? text.find(wanted, start) : text.npos;
    stack.Push(ExprValue::Number(position == text.npos ? kNotFound : position));
}

void ExprMid(ValueStack& stack) {
    const uint64_t length = stack.PopNumber(EFI_UNSUPPORTED);
    const uint64_t position = stack.PopNumber(EFI_UNSUPPORTED);
    const std::u16string text = stack.PopText();
    stack.Push(ExprValue::Text(position < text.size() ? text.substr(position, length) : u""));
}

void ExprToken(ValueStack& stack) {
    uint64_t index = stack.PopNumber(EFI_UNSUPPORTED);
    const std::u16string delimiter = stack.PopText();
    const std::u16string text = stack.PopText();
    const auto partEnd = [&](size_t start) { return delimiter.empty() ? text.npos : text.find(delimiter, start); };

    size_t start = 0;
    for (; index > 0; --index) {
        const size_t end = partEnd(start);
        if (end == text.npos) return stack.Push(ExprValue::Text(u""));
        start = end + delimiter.size();
    }
    stack.Push(ExprValue::Text(text.substr(start, partEnd(start) - start)));
}

// The ranges are pairs of a lowest and a highest character.
bool InRanges(char16_t character, std::u16string_view ranges) {
    for (; ranges.size() >= 2; ranges.remove_prefix(2)) {
        if (character >= ranges[0] && character <= ranges[1]) return true;
    }
    return false;
}

void ExprSpan(bool firstOutside, ValueStack& stack) {
    uint64_t position = stack.PopNumber(EFI_UNSUPPORTED);
    const std::u16string ranges = stack.PopText();
    const std::u16string text = stack.PopText();
    if (position >= text.size()) return stack.Fail(EFI_UNSUPPORTED);
    while (position < text.size() && InRanges(text[position], ranges) == firstOutside) ++position;
    stack.Push(ExprValue::Number(position));
}

}  // namespace

bool ApplyStringOperator(IfrOp op, ValueStack& stack) {
    const uint8_t format = op.U8(IfrField::kOperand);
    switch (op.Code()) {
        case IfrOpcode::ToString: ExprToString(NumberFormat{format}, stack); return true;
        case IfrOpcode::ToUint: ExprToUint(stack); return true;
        case IfrOpcode::ToBoolean: ExprToBoolean(stack); return true;
        case IfrOpcode::ToLower:
        case IfrOpcode::ToUpper: ExprChangeCase(op.Is(IfrOpcode::ToUpper), stack); return true;
        case IfrOpcode::Match: ExprMatch(stack); return true;
        case IfrOpcode::Catenate: ExprCatenate(stack); return true;
        case IfrOpcode::Find: ExprFind(FindFormat{format}, stack); return true;
        case IfrOpcode::Mid: ExprMid(stack); return true;
        case IfrOpcode::Token: ExprToken(stack); return true;
        case IfrOpcode::Span: ExprSpan(format != 0, stack); return true;
        case IfrOpcode::Length:
            stack.Push(ExprValue::Number(stack.PopText(EFI_INVALID_PARAMETER, EFI_INVALID_PARAMETER).size()));
            return true;
        default: return false;
    }
}
