#include "engine/text/controls/popup_menu.h"

#include <algorithm>

#include "engine/hii_strings.h"
#include "engine/text/key_actions.h"
#include "engine/text/text_layout.h"

namespace {

constexpr uint16_t kSeparatorLabel = 0;
constexpr int kTitleMargins = 7;
// What the screen keeps free beside the widest label and the widest title, and above and below the window.
constexpr int kColumnsBesideLabels = 6;
constexpr int kColumnsBesideTitle = 9;
constexpr int kRowsAroundWindow = 10;

}  // namespace

bool IsShownInMenu(const MenuItem& item) {
    return item.kind != MenuItemKind::HotKeyOnly && item.kind != MenuItemKind::ExitHotKey;
}

bool IsSelectable(const MenuItem& item) {
    return IsShownInMenu(item) && item.kind != MenuItemKind::NotSelectable && item.label != kSeparatorLabel;
}

bool IsHotKeyOf(const MenuItem& item, const KeyRecord& key) {
    const DialogKey& hotKey = item.hotKey;
    return (hotKey.scanCode || hotKey.character || hotKey.shiftState) && MatchesKey(key, hotKey);
}

PopupMenuControl::PopupMenuControl(Mode mode)
    : PopupControl(mode == Mode::Items ? Layout::Framed : Layout::Plain), mode_(mode) {}

void PopupMenuControl::SetItems(MenuSetup setup) {
    handle_ = setup.handle;
    items_ = std::move(setup.items);
    title_ = setup.title ? HiiText(handle_, setup.title) : u"";
    footer_ = setup.legend ? HiiText(handle_, setup.legend) : u"";
    LayOut();
}

void PopupMenuControl::SetOptions(std::u16string_view title, EFI_HII_HANDLE handle,
                                  const std::vector<uint16_t>& labels) {
    handle_ = handle;
    items_.clear();
    for (const uint16_t label : labels) items_.push_back({.label = label});
    title_ = StripColorEscapes(title);
    LayOut();
}

void PopupMenuControl::LayOut() {
    shownCount_ = static_cast<int>(std::ranges::count_if(items_, IsShownInMenu));
    selected_ = firstVisible_ = 0;

    int width = 0;
    for (const MenuItem& item : std::span{items_}.first(shownCount_)) {
        width = std::max(width, TextWidthInCells(HiiText(handle_, item.label)));
    }
    width = std::min(width, gScreenColumns - kColumnsBesideLabels);
    title_.resize(CharsFittingInCells(title_, gScreenColumns - kColumnsBesideTitle));
    if (!title_.empty()) width = std::max(width, TextWidthInCells(title_) + kTitleMargins);
    if (!footer_.empty()) width = std::max(width, WidestLineInCells(footer_) + kTextMargins);

    bounds_.height = std::min(shownCount_ + kBorders, gScreenRows - kRowsAroundWindow);
    bounds_.width = width + kTextMargins + Scrolls();
    // The window may have become smaller than it was.
    if (savedScreen_) CopyToActiveScreen(*savedScreen_);
    SaveScreen();
}

void PopupMenuControl::BringSelectionIntoView() {
    const int end = firstVisible_ + VisibleCount();
    if (selected_ == end) {
        ++firstVisible_;
    } else if (selected_ < firstVisible_ || selected_ > end) {
        firstVisible_ = selected_;
    }
    firstVisible_ = std::max(std::min(firstVisible_, shownCount_ - VisibleCount()), 0);
}

void PopupMenuControl::DrawScrollBar() const {
    const int column = bounds_.EndColumn() - 2;
    const int top = bounds_.row + 2, bottom = bounds_.EndRow() - 3;
    const auto rowOf = [&](int entry) { return std::min(top + VisibleCount() * entry / shownCount_, bottom); };
    DrawGlyph(column, top - 1, GEOMETRICSHAPE_UP_TRIANGLE, Attribute());
    DrawGlyph(column, bottom + 1, GEOMETRICSHAPE_DOWN_TRIANGLE, Attribute());
    for (int row = top; row <= bottom; ++row) {
        const bool thumb = row >= rowOf(firstVisible_) && row <= rowOf(firstVisible_ + VisibleCount() - 1);
        DrawGlyph(column, row, thumb ? BLOCKELEMENT_FULL_BLOCK : BLOCKELEMENT_LIGHT_SHADE, Attribute());
    }
}

void PopupMenuControl::DrawEntry(int index) const {
    const MenuItem& item = items_[index];
    const int row = bounds_.row + 1 + index - firstVisible_;
    if (mode_ == Mode::Items && item.label == kSeparatorLabel) {
        if (!Scrolls()) return DrawBoxDivider(bounds_.column, row, bounds_.width);
        const std::u16string line(std::max(bounds_.width - kTextMargins, 0), BOXDRAW_HORIZONTAL);
        return DrawText(bounds_.column, row, BOXDRAW_VERTICAL_RIGHT + line, kKeepAttribute);
    }
    uint8_t attribute = index == selected_ ? kHighlightAttribute : Attribute();
    if (item.kind == MenuItemKind::NotSelectable) attribute = background_ | EFI_LIGHTGRAY;
    const std::u16string label = HiiText(handle_, item.label);
    DrawText(bounds_.column + 2, row, CutToCells(label, bounds_.width - kTextMargins - Scrolls()), attribute);
}

EFI_STATUS PopupMenuControl::Draw() {
    PopupControl::Draw();
    BringSelectionIntoView();
    if (Scrolls()) DrawScrollBar();
    for (int i = 0; i < VisibleCount(); ++i) DrawEntry(firstVisible_ + i);
    return EFI_SUCCESS;
}

bool PopupMenuControl::IsChoosable(int index) const {
    return index >= 0 && index < shownCount_ && (mode_ == Mode::Options || IsSelectable(items_[index]));
}

void PopupMenuControl::MoveSelection(bool up) {
    for (int distance = 1; distance <= shownCount_; ++distance) {
        const int index = (selected_ + (up ? shownCount_ - distance : distance)) % shownCount_;
        if (IsChoosable(index)) return Select(index);
    }
}

void PopupMenuControl::HandleHotKey(const KeyRecord& key) {
    const int count = static_cast<int>(items_.size());
    for (int distance = 0; distance < count; ++distance) {
        const int index = (selected_ + distance) % count;
        const MenuItem& item = items_[index];
        if (!(IsSelectable(item) || item.kind == MenuItemKind::HotKeyOnly) || !IsHotKeyOf(item, key)) continue;
        if (IsSelectable(item)) selected_ = index;
        report_ = Report{index};
        return;
    }
}

EFI_STATUS PopupMenuControl::HandleAction(Action& action) {
    if (!action.Key()) return EFI_UNSUPPORTED;
    const KeyActionCode code = action.Code();
    const int page = VisibleCount() - 1;
    switch (code) {
        case KeyActionCode::Up:
        case KeyActionCode::Down: MoveSelection(code == KeyActionCode::Up); break;
        case KeyActionCode::PageUp:
            if (mode_ == Mode::Options) selected_ = std::max(selected_ - page, 0);
            break;
        case KeyActionCode::PageDown:
            if (mode_ == Mode::Options) selected_ = std::min(selected_ + page, shownCount_ - 1);
            break;
        case KeyActionCode::Select:
            if (IsChoosable(selected_)) report_ = Report{selected_};
            break;
        case KeyActionCode::Escape: report_ = Report{}; break;
        default: HandleHotKey(*action.Key());
    }
    return EFI_SUCCESS;
}
