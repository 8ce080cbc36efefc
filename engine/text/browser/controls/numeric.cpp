#include "engine/text/browser/controls/numeric.h"

#include <algorithm>

#include "engine/values/variables.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"

namespace {

NumberBase DisplayBase(IfrOp op) {
    const uint8_t display = op.U8(IfrField::kKindFlags) & EFI_IFR_DISPLAY;
    if (!op.Is(IfrOpcode::Numeric) || display == EFI_IFR_DISPLAY_UINT_HEX) return NumberBase::Hexadecimal;
    return display == EFI_IFR_DISPLAY_INT_DEC ? NumberBase::SignedDecimal : NumberBase::Decimal;
}

}  // namespace

ControlMethods<NumericControl> gNumericControlMethods{
    .draw = [](NumericControl& control) { return control.DrawValue(); },
    .handleAction = [](NumericControl& control,
                       Action& action) { return action.IsTick() ? control.RefreshOnTick() : control.Edit(action); },
};

NumericControl::NumericControl(const ControlRecord& record)
    : EditControl(record),
      base_(DisplayBase(record.ifr)),
      minimum_(FromStored(GetMinimum(record.ifr))),
      maximum_(FromStored(GetMaximum(record.ifr))),
      step_(GetStep(record.ifr)) {
    text_ = FormatValue(ReadValue());
}

EFI_STATUS NumericControl::Draw() { return gNumericControlMethods.draw(*this); }

EFI_STATUS NumericControl::HandleAction(Action& action) { return gNumericControlMethods.handleAction(*this, action); }

NumericControl::Number NumericControl::FromStored(uint64_t bits) const {
    if (!IsSigned()) return bits;
    const size_t unusedBits = 8 * (sizeof bits - std::clamp<size_t>(StorageWidth(), 1, sizeof bits));
    return static_cast<int64_t>(bits << unusedBits) >> unusedBits;
}

// A value out of range shows as the default, and failing that as the nearest limit.
NumericControl::Number NumericControl::ReadValue() const {
    const auto read = [this](bool fromDefaults) {
        Bytes field(StorageWidth());
        ReadVariableField(record_.variableIndex, GetStorageOffset(record_), field, fromDefaults);
        return FromStored(LoadLittleEndian(field));
    };
    const Number value = read(false);
    return InRange(value) ? value : std::min(std::max(read(true), minimum_), maximum_);
}

std::u16string NumericControl::FormatValue(Number value) const {
    if (IsSigned()) return Format(u"%d", static_cast<int64_t>(value));
    return Format(base_ == NumberBase::Hexadecimal ? u"%x" : u"%u", static_cast<uint64_t>(value));
}

std::optional<NumericControl::Number> NumericControl::ParseText() const {
    const bool negative = IsSigned() && text_.starts_with(u'-');
    if (text_.empty() || (negative && text_.find(u'-', 1) != text_.npos)) return minimum_;
    const auto first = text_.begin() + negative;
    const std::u16string_view digits{
        first, std::find_if(first, text_.end(), [this](char16_t c) { return !DigitValue(c, Radix()); })};
    const auto magnitude = digits.empty() ? 0 : ParseUnsigned(digits, Radix());
    if (!magnitude) return std::nullopt;
    return negative ? -Number{*magnitude} : Number{*magnitude};
}

EFI_STATUS NumericControl::DrawValue() {
    if (!active_) text_ = FormatValue(ReadValue());
    return EditControl::Draw();
}

EFI_STATUS NumericControl::Commit() {
    const auto value = ParseText();
    if (!value || !InRange(*value)) {
        ShowRangeError();
        return CancelEdit();
    }
    Bytes field(StorageWidth());
    StoreLittleEndian(field, static_cast<uint64_t>(*value));
    active_ = false;
    Report(field);
    return EFI_SUCCESS;
}

EFI_STATUS NumericControl::Step(const KeyRecord& key, bool up) {
    if (active_) return IsSigned() ? HandleKey(key) : EFI_UNSUPPORTED;
    if (step_ == 0) return EFI_UNSUPPORTED;
    if (const Number value = ReadValue() + (up ? step_ : -step_); InRange(value)) {
        text_ = FormatValue(value);
        Commit();
    }
    return Draw();
}

EFI_STATUS NumericControl::Edit(const Action& action) {
    if (record_.IsReadOnly()) return EFI_UNSUPPORTED;
    if (IsSelectedBy(action)) return Commit();
    const KeyRecord* key = action.Key();
    if (action.Empty() || (!key && bounds_.Contains(*action.Pointer()))) return EFI_UNSUPPORTED;

    switch (const KeyActionCode code = action.KeyCode()) {
        case KeyActionCode::Plus:
        case KeyActionCode::Minus: return Step(*key, code == KeyActionCode::Plus);
        case KeyActionCode::Backspace:
        case KeyActionCode::Escape: return HandleKey(*key);
        case KeyActionCode::Letter:
        case KeyActionCode::Digit: return DigitValue(key->character, Radix()) ? HandleKey(*key) : EFI_UNSUPPORTED;
        default:
            // Anything else ends the edit and then goes to the frame, so that an arrow also moves the focus.
            if (active_) Commit();
            return EFI_UNSUPPORTED;
    }
}
