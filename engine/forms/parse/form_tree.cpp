#include "engine/forms/parse/form_tree.h"

FormTree::FormTree(IfrOp formSet) {
    std::map<uint16_t, size_t> linkedFrom;
    std::vector<uint16_t> formIds;
    for (const IfrOp op : formSet.Onward()) {
        if (op.Is(IfrOpcode::Form, IfrOpcode::FormMap)) {
            positions_[op.U16(IfrField::kFormId)] = formIds.size();
            formIds.push_back(op.U16(IfrField::kFormId));
        } else if (op.Is(IfrOpcode::Ref) && !formIds.empty() && op.U16(IfrField::kRefFormId) != formIds.back()) {
            linkedFrom[op.U16(IfrField::kRefFormId)] = formIds.size() - 1;
        }
    }
    for (const uint16_t formId : formIds) parents_.push_back(linkedFrom[formId]);
    BreakCycles();
}

std::optional<size_t> FormTree::PositionOf(uint16_t formId) const {
    const auto found = positions_.find(formId);
    return found == positions_.end() ? std::nullopt : std::optional{found->second};
}

std::optional<size_t> FormTree::ParentOf(size_t position) const {
    return position == 0 || position >= parents_.size() ? std::nullopt : std::optional{parents_[position]};
}

// A form whose chain of parents runs into a loop is hung below the first form.
void FormTree::BreakCycles() {
    std::vector<bool> reachesFirst(parents_.size());
    std::vector<size_t> seenFrom(parents_.size());
    for (size_t start = 1; start < parents_.size(); ++start) {
        size_t form = start;
        for (; form != 0 && !reachesFirst[form] && seenFrom[form] != start; form = parents_[form])
            seenFrom[form] = start;
        if (form != 0 && !reachesFirst[form]) parents_[start] = 0;
        for (form = start; form != 0 && !reachesFirst[form]; form = parents_[form]) reachesFirst[form] = true;
    }
}
