#include "gui/widgets/setup_row.h"

#include <algorithm>

#include "gui/framework/deferred_updates.h"

namespace {

constexpr int kHighlightInset = 3;

}  // namespace

CSetupRowContainer::CSetupRowContainer(CView* parent)
    : CWidget{parent},
      highlightView_{Create<CView>(innerView_)},
      itemsView_{Create<CView>(innerView_)},
      layout_{itemsView_->CreateLayout<CPackingLayout>()} {
    innerView_->SetClipChildren(false);  // A drop-down reaches beyond the row.
    highlightView_->SetY(kHighlightInset);
    // Painted once while it shows nothing, the highlight has its place among the layers of the screen, which then need
    // not be listed again when the row first takes the focus.
    highlightView_->SetBackgroundColor(raster::kTransparent);
}

void CSetupRowContainer::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    if (const Attribute* mode = FindAttribute(attributes, Attr::PackingMode)) packingMode_ = mode->As<PackingMode>();
    ApplyMarginsAndGaps(*layout_);
    layout_->SetMode(packingMode_);
    layout_->Arrange(*itemsView_);

    if (GetView()->GetAutoHeight() && !itemsView_->GetAutoHeight()) {
        itemsView_->SetAutoHeight(true);
        Watch(*itemsView_, kLayoutChanged, *this, [this] { OnHeightChanged(); });
    }
    OnHeightChanged();
}

void CSetupRowContainer::OnWidthChanged() {
    CWidget::OnWidthChanged();
    itemsView_->SetWidth(innerView_->GetWidth());
    highlightView_->SetWidth(innerView_->GetWidth());
}

void CSetupRowContainer::OnHeightChanged() {
    if (itemsView_->GetAutoHeight()) {
        FollowContentHeight();
    } else {
        CWidget::OnHeightChanged();
        itemsView_->SetHeight(innerView_->GetHeight());
    }
    const int highlightHeight = std::max(innerView_->GetHeight() - 2 * kHighlightInset, 0);
    if (highlightHeight != highlightView_->GetHeight()) highlightView_->SetHeight(highlightHeight);
}

// The row's own view fits itself to the inner one.
void CSetupRowContainer::FollowContentHeight() {
    const int height = layout_->GetContentHeight();
    if (height == innerView_->GetHeight()) return;
    innerView_->SetHeight(height);
    itemsView_->SetHeight(height);
}

void CSetupRowContainer::OnEvent(ViewEvent event) {
    switch (event) {
        case ViewEvent::OrderChanged: return RestoreSiblingOrder();
        case ViewEvent::NavigateLeft: return Navigate(event, Direction::Backward, packingMode_ != PackingMode::Rows);
        case ViewEvent::NavigateRight: return Navigate(event, Direction::Forward, packingMode_ != PackingMode::Rows);
        case ViewEvent::Tab: return Navigate(event, Direction::Forward, packingMode_ == PackingMode::TabRing);
        case ViewEvent::FocusGained:
            RememberFocusedChild();
            itemFocused_ = true;
            RefreshDecoration();
            return Report(WidgetEventCode::RowFocusChanged);
        case ViewEvent::FocusLost:
            GetView()->PostEvent(event);
            itemFocused_ = false;
            itemHovered_ = false;
            RefreshDecoration();
            return Report(WidgetEventCode::RowFocusChanged, WidgetValue::OfNumber(kRowFocusLeft));
        case ViewEvent::Hover:
        case ViewEvent::Leave: itemHovered_ = event == ViewEvent::Hover; return RefreshDecoration();
        default: return GetView()->PostEvent(event);
    }
}

void CSetupRowContainer::Navigate(ViewEvent event, Direction direction, bool staysInside) {
    if (!staysInside) return GetView()->PostEvent(event);
    if (GetView()->GetFocusLink()) MoveFocus(direction, true);
}

void CSetupRowContainer::RefreshDecoration() {
    const LookStyle& focused = styles_[Look::Focused];
    const bool lit = itemFocused_ || itemHovered_;
    if (focused.image.IsSet()) return lit ? focused.image.ShowOn(*GetView()) : HideImage(*GetView());

    const raster::Color hover = styles_[Look::Hover].background;
    const raster::Color color = !itemFocused_ && hover != 0 ? hover : focused.background;
    UpdateBackground(*highlightView_, lit ? color : raster::kTransparent);
}
