#include "engine/forms/parse/question.h"

#include <algorithm>

#include "engine/hii_strings.h"
#include "uefi/base/text.h"

namespace {

using enum IfrOpcode;

constexpr EFI_GUID kCheckboxVariantGuid = "7FDE1BF0-D936-4E50-AEF6-56A16D461CB6"_guid;

constexpr uint32_t kRefreshCountsPerSecond = 5;
// An action that is suppressed by a comparison with this value is refreshed on every tick.
constexpr uint16_t kPolledActionValue = 11;

void SetRefreshCount(ControlRecord& control, uint32_t count) {
    control.flags = (control.flags & ~ControlFlag::kRefreshMask) | std::min<uint32_t>(count, UINT8_MAX) << 8;
}

// The width that the question itself gives its defaults; the others take it from a DEFAULT opcode.
size_t FixedWidth(IfrOp question) {
    if (question.Is(OneOf, Numeric, Checkbox)) return GetStorageWidth(question);
    if (!question.Is(OrderedList)) return 0;
    return question.U8(IfrField::kMaxContainers) * GetOptionWidth(question.FindInScope(OneOfOption));
}

// The stored form of the value at an offset of a DEFAULT or ONE_OF_OPTION; empty when it has none.
Bytes CopyTypedValue(IfrOp op, IfrType type, size_t offset, const ControlRecord& control) {
    const auto sized = [](ByteView source, size_t width) {
        Bytes value(width);
        CopyBytes(value, source);
        return value;
    };
    const ByteView source = op.From(offset);
    if (type <= IfrType::Uint64) return sized(source, size_t{1} << static_cast<uint8_t>(type));
    switch (type) {
        case IfrType::Boolean: return sized(source, 1);
        case IfrType::Time: return sized(source, sizeof(EFI_IFR_TYPE_VALUE::time));
        case IfrType::Date: return sized(source, sizeof(EFI_IFR_TYPE_VALUE::date));
        case IfrType::Buffer: return ToBytes(source);
        case IfrType::Ref: return sized(source, sizeof(EFI_IFR_TYPE_VALUE::ref));
        case IfrType::String: {
            if (!control.ifr.Is(String, Password)) return sized(source, sizeof(EFI_STRING_ID));
            Bytes text(GetStorageWidth(control.ifr));
            StoreUcs2Field(text, HiiText(control.hiiHandle, op.U16(offset)));
            return text;
        }
        case IfrType::Other: {
            const IfrOp value = op.Next();
            const bool isConstant = op.OpensScope() && value.Is(Value) && value.OpensScope() &&
                                    value.Next().Is(Uint8, Uint16, Uint32, Uint64);
            return isConstant ? ToBytes(value.Next().From(IfrField::kOperand)) : Bytes{};
        }
        default: return {};
    }
}

void ReadOption(IfrOp option, ControlRecord& control) {
    const uint8_t flags = option.U8(IfrField::kOptionFlags);
    if (!(flags & (EFI_IFR_OPTION_DEFAULT | EFI_IFR_OPTION_DEFAULT_MFG))) return;
    const Bytes value =
        CopyTypedValue(option, IfrType{option.U8(IfrField::kOptionType)}, IfrField::kOptionValue, control);
    if (flags & EFI_IFR_OPTION_DEFAULT) control.standardDefault = value;
    if (flags & EFI_IFR_OPTION_DEFAULT_MFG) control.manufacturingDefault = value;
}

void ReadDefault(IfrOp op, ControlRecord& control) {
    const auto type = IfrType{op.U8(IfrField::kDefaultType)};
    DefaultEntry entry{op.U16(IfrField::kDefaultId), {}};
    const bool isExpression = op.OpensScope() && type > IfrType::Buffer;
    if (!isExpression) entry.value = CopyTypedValue(op, type, IfrField::kDefaultValue, control);

    if (isExpression || (type == IfrType::Other && entry.value.empty())) {
        control.flags |= ControlFlag::kComputedDefault;
    } else if (entry.id == kStandardDefaultId) {
        control.standardDefault = entry.value;
    } else if (entry.id == kManufacturingDefaultId) {
        control.manufacturingDefault = entry.value;
    }
    control.defaultEntries.push_back(std::move(entry));
}

void ReadQuestionHeader(ControlRecord& control) {
    const IfrOp op = control.ifr;
    const uint8_t flags = op.U8(IfrField::kQuestionFlags);
    if (flags & EFI_IFR_FLAG_READ_ONLY) control.flags |= ControlFlag::kReadOnly;
    if (flags & EFI_IFR_FLAG_CALLBACK) control.flags |= ControlFlag::kInteractive;
    if (flags & EFI_IFR_FLAG_RESET_REQUIRED) control.flags |= ControlFlag::kResetRequired;

    const uint8_t kind = op.U8(IfrField::kKindFlags);
    if (op.Is(Checkbox)) {
        control.standardDefault = {(kind & EFI_IFR_CHECKBOX_DEFAULT) != 0};
        control.manufacturingDefault = {(kind & EFI_IFR_CHECKBOX_DEFAULT_MFG) != 0};
    } else if (op.Is(Date, Time) && (kind & QF_STORAGE) == QF_STORAGE_TIME) {
        SetRefreshCount(control, kRefreshCountsPerSecond);
    } else if (op.Is(Action) && GetOptionSuppressQuestion(control.condition, op) == kPolledActionValue) {
        SetRefreshCount(control, 1);
    }
}

// All the defaults of a control have one width.
void SettleWidth(ControlRecord& control) {
    size_t width = FixedWidth(control.ifr);
    if (width == 0) {
        for (const DefaultEntry& entry : control.defaultEntries) width = std::max(width, entry.value.size());
        // A default must not reach into the question's neighbours.
        if (const size_t room = GetStorageWidth(control.ifr)) width = std::min(width, room);
    }
    control.storageWidth = static_cast<uint16_t>(width);
    control.standardDefault.resize(width);
    control.manufacturingDefault.resize(width);
    for (DefaultEntry& entry : control.defaultEntries) entry.value.resize(width);
}

void BindStorage(ControlRecord& control, VarStoreBindings& stores) {
    const size_t size = std::max(control.storageWidth, GetStorageWidth(control.ifr));
    const bool namesStore = IsQuestion(control.ifr) && !control.ifr.Is(Ref, ResetButton);
    if (const auto index = namesStore ? stores.GetVarStoreIndex(control.ifr, size) : std::nullopt) {
        control.variableIndex = *index;
    } else if (size != 0) {
        control.variableIndex = stores.GetScratchIndex(control.questionId, size);
    }
}

}  // namespace

void ReadQuestionScope(ControlRecord& control, VarStoreBindings& stores) {
    if (IsQuestion(control.ifr)) ReadQuestionHeader(control);
    for (const IfrOp op : control.ifr.Scope()) {
        if (op.Is(OneOfOption)) ReadOption(op, control);
        if (op.Is(Default)) ReadDefault(op, control);
        if (op.Is(Locked)) control.flags |= ControlFlag::kReadOnly;
        if (op.Is(Refresh)) SetRefreshCount(control, op.U8(IfrField::kOperand) * kRefreshCountsPerSecond);
        if (op.Is(RefreshId)) control.flags |= ControlFlag::kRefreshEvent;
        if (op.Is(VarStoreDevice)) control.devicePathToken = op.U16(IfrField::kOperand);
    }
    SettleWidth(control);
    BindStorage(control, stores);
}

ControlType GetCheckboxControlType(IfrOp checkbox) {
    for (const IfrOp op : checkbox.Scope()) {
        if (op.Is(Guid) && op.Guid(IfrField::kOperand) == kCheckboxVariantGuid) return ControlType::CheckboxVariant;
    }
    return ControlType::Checkbox;
}
