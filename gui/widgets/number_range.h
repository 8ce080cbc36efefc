// Range checks and steps of a numeric question, exact for every width and sign.
#pragma once

#include "gui/widgets/widget_types.h"

// Values are whole 64-bit numbers, sign-extended for the signed classes.
class NumberGrid {
public:
    NumberGrid(const NumberRange& range, ItemClass itemClass);

    bool ValueInRange(uint64_t value) const;
    // A step that would leave the range is not taken.
    uint64_t StepValue(uint64_t value, bool up) const;
    // Down to the grid that starts at the minimum. The value must be in range.
    uint64_t SnapToStep(uint64_t value) const;
    bool ReachesBelowZero() const { return minimum_ < Rank(0); }

private:
    // Flipping the sign bit orders signed numbers as unsigned ones, and keeps their differences.
    uint64_t Rank(uint64_t value) const { return value ^ signBit_; }

    const uint64_t signBit_;
    const uint64_t minimum_;  // Both are ranks.
    const uint64_t maximum_;
    const uint64_t step_;
};
