#include "engine/text/browser/controls/date_time.h"

#include "engine/forms/callbacks.h"
#include "engine/hii_strings.h"
#include "engine/text/drawing.h"
#include "engine/text/string_helpers.h"
#include "engine/text/text_layout.h"
#include "engine/values/control_values.h"
#include "uefi/base/calendar.h"
#include "uefi/base/format.h"

namespace {

struct FieldRange {
    unsigned first;
    unsigned last;
};

constexpr FieldRange kTimeRanges[] = {{0, 23}, {0, 59}, {0, 59}};
constexpr uint8_t EFI_TIME::*kTimeFields[] = {&EFI_TIME::Hour, &EFI_TIME::Minute, &EFI_TIME::Second};

enum DateField { kMonth, kDay, kYear };
constexpr FieldRange kDateRanges[] = {{1, 12}, {1, 31}, {0, 9999}};
constexpr size_t kYearDigits = 4;
constexpr uint8_t kShortestMonth = 28;
constexpr Str kWeekdayNameTokens[] = {Str::Sunday,   Str::Monday, Str::Tuesday, Str::Wednesday,
                                      Str::Thursday, Str::Friday, Str::Saturday};

unsigned Stepped(unsigned value, FieldRange range, bool up) {
    if (up) return value >= range.last ? range.first : value + 1;
    return value <= range.first || value > range.last ? range.last : value - 1;
}

template <class Control>
EFI_STATUS DrawInTextMode(Control& control) {
    return control.PageControl::Draw();
}

template <class Control>
EFI_STATUS HandleInTextMode(Control& control, Action& action) {
    return action.IsTick() ? control.RefreshOnTick() : control.Edit(action, ClockControl::Entries::CommitFirst);
}

}  // namespace

ControlMethods<TimeControl> gTimeControlMethods{DrawInTextMode, HandleInTextMode};
ControlMethods<DateControl> gDateControlMethods{DrawInTextMode, HandleInTextMode};

bool ClockControl::SetFocus(bool focused) {
    if (focused && focused_) return IsEnabled();
    field_ = 0;
    fieldMinimum_ = 0;
    return PageControl::SetFocus(focused);
}

EFI_TIME ClockControl::ReadValue() const {
    EFI_TIME value{};
    ReadDateTime(record_, value);
    return value;
}

bool ClockControl::Write(const EFI_TIME& value) const { return !EFI_ERROR(WriteDateTime(record_, value)); }

std::u16string ClockControl::FieldText(const EFI_TIME& value, int field) const {
    const unsigned number = GetField(value, field);
    return DigitsOf(field) == kYearDigits ? Format(u"%04d", number) : FormatTwoDigits(number);
}

void ClockControl::DrawFields(const EFI_TIME& value, std::u16string_view prefix, char16_t separator) const {
    DrawPrompt();
    const uint8_t plain = Tinted(colors_.valueForeground, colors_.valueBackground);
    const uint8_t selected = Tinted(colors_.selectedFieldForeground, colors_.selectedFieldBackground);
    DrawBlanks(ValueColumn(), bounds_.row, ValueWidth(), plain);

    int column = ValueColumn();
    const auto append = [&](std::u16string_view text, uint8_t attribute) {
        DrawText(column, bounds_.row, text, attribute);
        column += TextWidthInCells(text);
    };
    append(Format(u"[%s", prefix), plain);
    for (int field = 0; field < kFieldCount; ++field) {
        const bool isSelected = focused_ && field == field_;
        append(isSelected && active_ ? entry_ : FieldText(value, field), isSelected ? selected : plain);
        append(std::u16string(1, field + 1 < kFieldCount ? separator : u']'), plain);
    }
}

void ClockControl::StepField(bool up) {
    EFI_TIME value = ReadValue();
    StepAndWrite(value, up);
    entry_ = FieldText(value, field_);
    active_ = false;
}

void ClockControl::CommitFieldEntry() {
    if (!std::exchange(active_, false)) return;
    EFI_TIME value = ReadValue();
    SetField(value, field_, static_cast<unsigned>(TextToNumber(entry_, NumberBase::Decimal)));
    SnapshotControlValue(&record_);
    Write(value);
    if ((record_.ifr.U8(IfrField::kKindFlags) & QF_STORAGE) == QF_STORAGE_NORMAL) NotifyDriver();
}

// The digits move in from the right.
void ClockControl::TypeDigit(char16_t digit) {
    if (!std::exchange(active_, true)) entry_ = FieldText(ReadValue(), field_);
    entry_ += digit;
    entry_.erase(0, entry_.size() - std::min(entry_.size(), DigitsOf(field_)));
}

EFI_STATUS ClockControl::Edit(const Action& action, Entries entries) {
    if (!focused_ || record_.IsReadOnly() || action.Empty()) return EFI_UNSUPPORTED;
    const KeyActionCode code = IsSelectedBy(action) ? KeyActionCode::Select : action.KeyCode();
    EFI_STATUS status = EFI_SUCCESS;
    switch (code) {
        case KeyActionCode::Tab:
        case KeyActionCode::ShiftTab:
            CommitFieldEntry();
            SelectField(code == KeyActionCode::Tab ? 1 : -1);
            break;
        case KeyActionCode::Select:
            if (entries == Entries::CommitFirst) CommitFieldEntry();
            SelectField(1);
            break;
        case KeyActionCode::Plus:
        case KeyActionCode::Minus:
            if (entries == Entries::CommitFirst) CommitFieldEntry();
            StepField(code == KeyActionCode::Plus);
            active_ = true;
            break;
        case KeyActionCode::Escape:
            if (!std::exchange(active_, false)) status = EFI_UNSUPPORTED;
            break;
        case KeyActionCode::Digit:
            TypeDigit(action.Key()->character);
            status = Draw();
            break;
        default: CommitFieldEntry(); status = EFI_UNSUPPORTED;
    }
    fieldMinimum_ = 0;
    return status;
}

EFI_STATUS TimeControl::Draw() { return gTimeControlMethods.draw(*this); }

EFI_STATUS TimeControl::HandleAction(Action& action) { return gTimeControlMethods.handleAction(*this, action); }

void TimeControl::DrawContents() { DrawFields(ReadValue(), u"", u':'); }

unsigned TimeControl::GetField(const EFI_TIME& value, int field) const { return value.*kTimeFields[field]; }

void TimeControl::SetField(EFI_TIME& value, int field, unsigned number) const {
    value.*kTimeFields[field] = static_cast<uint8_t>(number);
}

void TimeControl::StepAndWrite(EFI_TIME& value, bool up) const {
    const FieldRange range{up ? 0 : fieldMinimum_, kTimeRanges[field_].last};
    SetField(value, field_, Stepped(GetField(value, field_), range, up));
    Write(value);
}

EFI_STATUS DateControl::Draw() { return gDateControlMethods.draw(*this); }

EFI_STATUS DateControl::HandleAction(Action& action) { return gDateControlMethods.handleAction(*this, action); }

void DateControl::DrawContents() {
    const EFI_TIME value = ReadValue();
    DrawFields(value, EngineText(kWeekdayNameTokens[DayOfWeek(value)]) + u' ', u'/');
}

unsigned DateControl::GetField(const EFI_TIME& value, int field) const {
    return field == kMonth ? value.Month : field == kDay ? value.Day : value.Year;
}

void DateControl::SetField(EFI_TIME& value, int field, unsigned number) const {
    if (field == kYear) {
        value.Year = static_cast<uint16_t>(number);
    } else {
        (field == kMonth ? value.Month : value.Day) = static_cast<uint8_t>(number);
    }
}

size_t DateControl::DigitsOf(int field) const { return field == kYear ? kYearDigits : ClockControl::DigitsOf(field); }

// The clock refuses a day that the month lacks and a year beyond its range. The day is tried first.
void DateControl::StepAndWrite(EFI_TIME& value, bool up) const {
    SetField(value, field_, Stepped(GetField(value, field_), kDateRanges[field_], up));
    if (Write(value)) return;
    if (up) {
        value.Day = 1;
        if (Write(value)) return;
    }
    while (value.Day > kShortestMonth) {
        --value.Day;
        if (Write(value)) return;
    }
    value.Year += up ? -1 : 1;
    Write(value);
}
