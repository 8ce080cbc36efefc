#include "engine/text/controls/popup.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/text/drawing.h"
#include "engine/text/key_actions.h"
#include "engine/text/text_layout.h"
#include "uefi/base/format.h"

namespace {

constexpr int kTitleBoxHeight = 3;

}  // namespace

PopupControl::~PopupControl() { RestoreTextScreen(std::move(savedScreen_)); }

void PopupControl::UsePopupColors() {
    const ControlColors colors = GetControlColors();
    SetAttributes(colors.popupForeground, colors.popupBackground);
}

void PopupControl::SaveScreen() {
    if (!savedScreen_) savedScreen_ = SaveTextScreen();
}

// The boxes above and below share a border with the window.
int PopupControl::RowsAbove() const { return layout_ == Layout::Framed && !title_.empty() ? kTitleBoxHeight - 1 : 0; }

int PopupControl::RowsBelow() const {
    if (layout_ != Layout::Framed || footer_.empty()) return 0;
    const int room = gScreenRows - 1 - RowsAbove() - bounds_.height;
    return std::min(static_cast<int>(SplitLines(footer_).size()) + 1, std::max(room, 0));
}

void PopupControl::Center() {
    if (bounds_.width >= gScreenColumns) bounds_.width = gScreenColumns - kScreenMargin;
    bounds_.height = std::min(bounds_.height, gScreenRows - RowsAbove());
    bounds_.column = (gScreenColumns - bounds_.width) / 2;
    const int lowestRow = gScreenRows - 1 - RowsBelow() - bounds_.height;
    bounds_.row = std::max(std::min((gScreenRows - bounds_.height) / 2, lowestRow), RowsAbove());
}

void PopupControl::DrawCaption(int row, std::u16string_view text) const {
    if (text.empty()) return;
    const std::u16string caption = Format(u" %s ", CutWithEllipsis(text, bounds_.width - kTextMargins));
    DrawTextAligned(0, gScreenColumns, row, TextAlignment::Center, caption, Attribute());
}

void PopupControl::DrawFramed() const {
    const auto [column, row, width, height] = bounds_;
    const int above = RowsAbove(), below = RowsBelow();
    FillTextRect(column, row - above, width, above + height + below, Attribute());
    if (above > 0) DrawBoxBorder(column, row - above, width, kTitleBoxHeight);
    if (below > 0) DrawBoxBorder(column, row + height - 1, width, below + 1);
    DrawBoxBorder(column, row - above, width, above + height + below);

    if (above > 0) DrawTitle(row - 1);
    const std::vector<std::u16string_view> lines = SplitLines(footer_);
    for (int i = 0; i < below - 1; ++i) DrawCaption(row + height + i, lines[i]);
}

EFI_STATUS PopupControl::Draw() {
    Center();
    if (layout_ == Layout::Framed) {
        DrawFramed();
    } else {
        DrawTextWindow(bounds_.column, bounds_.row, bounds_.width, bounds_.height, Attribute(), true, true);
        DrawTitle(bounds_.row);
    }
    MarkRowsDirty(bounds_.row - RowsAbove(), bounds_.EndRow() + RowsBelow());
    return EFI_SUCCESS;
}
