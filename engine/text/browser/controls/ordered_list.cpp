#include "engine/text/browser/controls/ordered_list.h"

#include <algorithm>

#include "engine/hii_strings.h"
#include "engine/text/drawing.h"
#include "engine/text/text_layout.h"
#include "engine/values/control_values.h"

namespace {

constexpr int kEntryMargins = 5;

}  // namespace

void OrderedListControl::LoadOptions() {
    list_ = GetOptionList(record_);
    SortOrderedEntries();
}

void OrderedListControl::SortOrderedEntries() {
    const auto stored = ReadControlValue(record_);
    if (!stored) return;
    const size_t width = GetOptionValueWidth(record_);
    auto& entries = list_.options;
    ByteReader in{*stored};
    for (auto position = entries.begin(); position != entries.end() && in.Remaining() >= width; ++position) {
        const auto entry = std::ranges::find(position, entries.end(), in.Number(width), &Option::value);
        if (entry != entries.end()) std::iter_swap(position, entry);
    }
}

int OrderedListControl::WidestEntry() const {
    int widest = 0;
    for (const Option& entry : list_.options)
        widest = std::max(widest, TextWidthInCells(HiiText(list_.hiiHandle, entry.text)));
    return widest;
}

int OrderedListControl::GetControlHeight(const CellRect& frame) {
    LoadOptions();
    return std::max(PageControl::GetControlHeight(frame), OptionCount());
}

void OrderedListControl::DrawContents() {
    LoadOptions();
    DrawPrompt();
    for (int entry = 0; entry < std::min(OptionCount(), bounds_.height); ++entry) {
        DrawText(ValueColumn(), bounds_.row + entry, CutWithEllipsis(BracketedText(entry), ValueWidth()),
                 ValueAttribute());
    }
}

void OrderedListControl::ReportOrderedList() const {
    const uint32_t variable = record_.variableIndex;
    const bool bootOrder = variable == VariableIndex::kBootOrder || variable == VariableIndex::kLegacyDevOrder;
    const size_t width = bootOrder ? sizeof(uint16_t) : GetOptionValueWidth(record_);
    const size_t containers = bootOrder ? list_.options.size() : MaximumContainers();
    Bytes packed(containers * width);
    for (size_t i = 0; i < std::min(containers, list_.options.size()); ++i) {
        StoreLittleEndian(MutableByteView{packed}.subspan(i * width, width), list_.options[i].value);
    }
    Report(packed);
}

void OrderedListControl::MoveOrderedEntry(bool up) {
    const int neighbour = current_ + (up ? -1 : 1);
    if (neighbour < 0 || neighbour >= OptionCount()) return;
    std::swap(list_.options[current_], list_.options[neighbour]);
    popup_->SwapEntries(current_, neighbour);
    current_ = neighbour;
    popup_->Select(current_);
    popup_->Draw();
}

KeyActionCode OrderedListControl::FollowDrag(const Action& action) {
    const auto [column, row, width, height] = popup_->Bounds();
    const KeyActionCode code = action.Code();
    if (!CellRect{column, row - 1, width, height + 2}.Contains(*action.Pointer()) || code == KeyActionCode::Select) {
        return KeyActionCode::None;
    }
    const int distance = static_cast<int>(action.Pointer()->row) - popup_->SelectedRow();
    dragging_ = code == KeyActionCode::PointerMove && (dragging_ || distance == 0);
    if (!dragging_ || distance == 0) return KeyActionCode::None;
    return distance < 0 ? KeyActionCode::Plus : KeyActionCode::Minus;
}

EFI_STATUS OrderedListControl::HandleInput(Action& action) {
    if (!popup_) {
        if (!IsSelectedBy(action)) return EFI_UNSUPPORTED;
        dragging_ = false;
        OpenPopup(WidestEntry() + kEntryMargins);
        return EFI_SUCCESS;
    }
    const EFI_STATUS status = popup_->HandleAction(action);
    current_ = popup_->Selected();
    if (popup_->TakeReport()) {
        ClosePopup();
        ReportOrderedList();
        return status;
    }
    const KeyActionCode code = action.Pointer() ? FollowDrag(action) : action.Code();
    if (code != KeyActionCode::Plus && code != KeyActionCode::Minus) return status;
    MoveOrderedEntry(code == KeyActionCode::Plus);
    return EFI_SUCCESS;
}
