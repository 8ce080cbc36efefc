#include "gui/widgets/list_item.h"

#include "gui/framework/text_label.h"

namespace {

constexpr int kRightInset = 10;

}  // namespace

CListItem::CListItem(CView* parent, int width) : CTextItem{parent} {
    CView& view = *GetView();
    view.SetWidth(width);
    view.SetDrawsContent(false);
    view.SetFocusable(true);
    GetLabel().SetWordWrap(false);
    GetLabel().SetRightInset(kRightInset);
    GetLabel().GetView()->SetForegroundColor(raster::kWhite);
}

void CListItem::SetClickTarget(std::function<void(size_t)> target, size_t index) {
    clickTarget_ = std::move(target);
    index_ = index;
}

void CListItem::SetHighlighted(bool on) {
    focused_ = on;
    RefreshStateColours();
}

void CListItem::Activate() {
    const Ref self{this};
    if (clickTarget_ && IsEnabled()) clickTarget_(index_);
}

void CListItem::ApplyAttributes(const AttributeList& attributes) {
    CTextItem::ApplyAttributes(attributes);
    CView& labelView = *GetLabel().GetView();
    labelView.SetAutoHeight(true);
    if (const CView* parent = GetView()->GetParent()) labelView.SetWidth(parent->GetWidth());
}

CActionListItem::CActionListItem(CView* parent) : CListItem{parent, parent ? parent->GetWidth() : 0} {
    SetClickTarget([this](size_t) { CommitNoValue(); }, 0);
}

bool CActionListItem::OnKey(KeyActionCode action) { return action != KeyActionCode::Tab && ActivateOrNavigate(action); }
