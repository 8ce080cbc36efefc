// Which form of a form set hangs below which, worked out from the links between them.
#pragma once

#include <map>
#include <optional>

#include "engine/forms/ifr_op.h"

// Forms are named by their position in the package, counted from 0.
class FormTree {
public:
    explicit FormTree(IfrOp formSet);

    std::optional<size_t> PositionOf(uint16_t formId) const;

    // The form that holds the last link to this one, else the first form, which itself has no parent.
    std::optional<size_t> ParentOf(size_t position) const;

private:
    void BreakCycles();

    std::map<uint16_t, size_t> positions_;
    std::vector<size_t> parents_;
};
