// A number question of the browser: typed over in place, or stepped with plus and minus.
#pragma once

#include <optional>

#include "engine/text/browser/controls/edit.h"
#include "engine/text/string_helpers.h"

class NumericControl : public EditControl {
public:
    explicit NumericControl(const ControlRecord& record);

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(Action& action) override;

    /// What the two do in text mode.
    EFI_STATUS DrawValue();
    EFI_STATUS Edit(const Action& action);

private:
    /// Holds every signed and every unsigned value of 64 bits, so that one comparison serves both.
    __extension__ using Number = __int128;

    bool IsSigned() const { return base_ == NumberBase::SignedDecimal; }
    unsigned Radix() const { return static_cast<unsigned>(IsSigned() ? NumberBase::Decimal : base_); }
    Number FromStored(uint64_t bits) const;
    bool InRange(Number value) const { return value >= minimum_ && value <= maximum_; }
    Number ReadValue() const;
    std::u16string FormatValue(Number value) const;
    /// Nothing for a number beyond 64 bits.
    std::optional<Number> ParseText() const;

    EFI_STATUS Commit();
    EFI_STATUS Step(const KeyRecord& key, bool up);

    NumberBase base_;
    Number minimum_;
    Number maximum_;
    Number step_;
};

extern ControlMethods<NumericControl> gNumericControlMethods;
