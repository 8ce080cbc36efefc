// The date and time questions of the browser, each edited as three fields.
#pragma once

#include <optional>

#include "engine/text/browser/controls/page_control.h"

/// It is active while the selected field shows an entry that has not been written yet.
class ClockControl : public PageControl {
public:
    /// What Enter, plus and minus do with an entry.
    enum class Entries { CommitFirst, OutlastSteps };

    using PageControl::PageControl;

    bool SetFocus(bool focused) override;

    EFI_STATUS Edit(const Action& action, Entries entries);
    /// Changes the selected field by one, round its ends, and writes the value.
    void StepField(bool up);
    /// Writes the entry, if there is one. A value that the clock refuses is dropped.
    void CommitFieldEntry();

protected:
    static constexpr int kFieldCount = 3;

    virtual unsigned GetField(const EFI_TIME& value, int field) const = 0;
    virtual void SetField(EFI_TIME& value, int field, unsigned number) const = 0;
    virtual size_t DigitsOf(int) const { return 2; }
    virtual void StepAndWrite(EFI_TIME& value, bool up) const = 0;

    EFI_TIME ReadValue() const;
    bool Write(const EFI_TIME& value) const;
    /// The prompt, then the fields in brackets behind the prefix, with the separator between them.
    void DrawFields(const EFI_TIME& value, std::u16string_view prefix, char16_t separator) const;

    int field_ = 0;
    /// A step down from this value or below wraps round.
    unsigned fieldMinimum_ = 0;

private:
    std::u16string FieldText(const EFI_TIME& value, int field) const;
    void TypeDigit(char16_t digit);
    void SelectField(int distance) { field_ = (field_ + kFieldCount + distance) % kFieldCount; }

    std::u16string entry_;
};

/// Hour, minute, second.
class TimeControl : public ClockControl {
public:
    using ClockControl::ClockControl;

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(Action& action) override;

    /// Holds until the next action or change of focus.
    void SetFieldMinimum(unsigned minimum) { fieldMinimum_ = minimum; }

private:
    void DrawContents() override;
    unsigned GetField(const EFI_TIME& value, int field) const override;
    void SetField(EFI_TIME& value, int field, unsigned number) const override;
    void StepAndWrite(EFI_TIME& value, bool up) const override;
};

/// Month, day, year.
class DateControl : public ClockControl {
public:
    using ClockControl::ClockControl;

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(Action& action) override;

private:
    void DrawContents() override;
    unsigned GetField(const EFI_TIME& value, int field) const override;
    void SetField(EFI_TIME& value, int field, unsigned number) const override;
    size_t DigitsOf(int field) const override;
    void StepAndWrite(EFI_TIME& value, bool up) const override;
};

extern ControlMethods<TimeControl> gTimeControlMethods;
extern ControlMethods<DateControl> gDateControlMethods;
