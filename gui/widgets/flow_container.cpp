#include "gui/widgets/flow_container.h"

#include <algorithm>

#include "gui/widgets/drag_layout.h"

namespace {

class CFlowLayout final : public CSlotLayout {
public:
    using CSlotLayout::CSlotLayout;

private:
    std::vector<Slot> MakeSlots(const CView& view) const override {
        std::vector<Slot> slots;
        int x = startX_;
        int y = startY_;
        int rowHeight = 0;
        for (CView* item : items_) {
            if (!item->IsVisible()) continue;
            if (x + item->GetWidth() + gapX_ > view.GetWidth() && !slots.empty()) {
                x = startX_;
                y += std::exchange(rowHeight, 0) + gapY_;
            }
            slots.push_back({item, raster::IntRect::At(x, y, item->GetWidth(), item->GetHeight())});
            rowHeight = std::max(rowHeight, item->GetHeight());
            x += item->GetWidth() + gapX_;
        }
        return slots;
    }

    raster::IntRect DragBounds(const CView& view, const raster::IntRect&) const override {
        return {startX_, startY_, view.GetWidth() - startX_, view.GetHeight() - startY_};
    }
};

std::optional<FocusStep> StepOf(KeyActionCode action) {
    switch (action) {
        case KeyActionCode::Left:
        case KeyActionCode::Up: return FocusStep::Previous;
        case KeyActionCode::Right:
        case KeyActionCode::Down: return FocusStep::Next;
        case KeyActionCode::Home: return FocusStep::FirstEnabled;
        case KeyActionCode::End: return FocusStep::LastEnabled;
        default: return std::nullopt;
    }
}

}  // namespace

CFlowContainer::CFlowContainer(CView* parent)
    : CWidget{parent}, flowView_{Create<CView>(innerView_)}, layout_{flowView_->CreateLayout<CFlowLayout>(*this)} {}

void CFlowContainer::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    ApplyMarginsAndGaps(*layout_);
    layout_->Arrange(*flowView_);
}

void CFlowContainer::OnRelease(const PointerEvent&) { layout_->Drop(*flowView_); }

bool CFlowContainer::OnKey(KeyActionCode action) {
    const auto step = StepOf(action);
    CView* target = step ? GetFocusChain().Navigate(*step) : nullptr;
    if (target) GetEventLoop().SetFocusView(target);
    return target != nullptr;
}

// Most children turn the arrow keys into events, which would otherwise end here unanswered.
void CFlowContainer::OnEvent(ViewEvent event) {
    const auto key = KeyOf(event);
    if (!key) return CWidget::OnEvent(event);
    if (!OnKey(*key)) GetView()->PostEvent(event);
}

void CFlowContainer::OnWidthChanged() {
    CWidget::OnWidthChanged();
    flowView_->SetWidth(innerView_->GetWidth());
}

void CFlowContainer::OnHeightChanged() {
    CWidget::OnHeightChanged();
    flowView_->SetHeight(innerView_->GetHeight());
}
