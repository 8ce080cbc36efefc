#include "gui/widgets/number_range.h"

#include "gui/widgets/value_text.h"

NumberGrid::NumberGrid(const NumberRange& range, ItemClass itemClass)
    : signBit_{IsSignedNumber(itemClass) ? uint64_t{1} << 63 : 0},
      minimum_{Rank(ReadNumericValue(range.minimum, itemClass))},
      maximum_{Rank(ReadNumericValue(range.maximum, itemClass))},
      step_{range.step} {}

bool NumberGrid::ValueInRange(uint64_t value) const { return Rank(value) >= minimum_ && Rank(value) <= maximum_; }

uint64_t NumberGrid::StepValue(uint64_t value, bool up) const {
    const uint64_t rank = Rank(value);
    if (up) return rank <= maximum_ && maximum_ - rank >= step_ ? value + step_ : value;
    return rank >= minimum_ && rank - minimum_ >= step_ ? value - step_ : value;
}

uint64_t NumberGrid::SnapToStep(uint64_t value) const {
    return step_ == 0 ? value : value - (Rank(value) - minimum_) % step_;
}
