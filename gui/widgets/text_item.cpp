#include "gui/widgets/text_item.h"

#include <algorithm>

#include "gui/framework/style.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/value_text.h"

namespace {

constexpr int kDefaultLabelWidth = 300;

}  // namespace

CTextItem::CTextItem(CView* parent) : CControl{parent}, label_{Create<CTextLabel>(innerView_)} {
    label_->SetFontSize(ScaleY(kDefaultTextSize));
    label_->GetView()->SetAutoHeight(true);
    label_->GetView()->SetWidth(kDefaultLabelWidth);
    label_->GetView()->SetForegroundColor(styles_[Look::Normal].foreground);
}

void CTextItem::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) {
        if (attribute.id == Attr::ItemVAlign) label_->SetVAlign(attribute.As<Align>());
        if (attribute.id == Attr::ItemHAlign) label_->SetHAlign(attribute.As<Align>());
        if (attribute.id == Attr::FixedHeight) fixedHeight_ = attribute.Int();
    }
    ApplyFont(*label_);

    CView& labelView = *label_->GetView();
    UpdateBackground(labelView, styles_[Look::Normal].background);
    labelView.SetAutoHeight(GetView()->GetAutoHeight());
    labelView.SetAutoWidth(GetView()->GetAutoWidth());
    if (!labelView.GetAutoHeight()) {
        fixedHeight_ = GetView()->GetHeight();
        OnHeightChanged();
    }
}

void CTextItem::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    if (value) label_->SetLabelText(FormatValueAsText(value, itemClass_));
    FitToText();
}

void CTextItem::FitToText() {
    CView& view = *GetView();
    CView& labelView = *label_->GetView();
    const bool hasText = !label_->GetText().empty();
    if (labelView.GetAutoHeight()) {
        const int height = hasText ? std::max(labelView.GetHeight(), fixedHeight_) : 0;
        if (height != view.GetHeight()) view.SetHeight(height);
        const int top = label_->GetVAlign() == Align::Center ? std::max(height - labelView.GetHeight(), 0) / 2 : 0;
        if (top != labelView.GetY()) labelView.SetY(top);
    }
    if (labelView.GetAutoWidth()) {
        const int width = hasText ? labelView.GetWidth() : 0;
        if (width != view.GetWidth()) view.SetWidth(width);
    }
}

CView* CTextItem::GetContentView() { return label_->GetView(); }

void CTextItem::RefreshStateColours() {
    UpdateForeground(*label_->GetView(), styles_[CurrentLook()].foreground);
    ApplyBackground(CurrentLook());
}

void CTextItem::OnClick(const PointerEvent&) {
    if (!IsEnabled()) return;
    RefreshStateColours();
    Report(WidgetEventCode::TextClicked);
}

void CTextItem::OnWidthChanged() {
    CWidget::OnWidthChanged();
    if (!label_->GetView()->GetAutoWidth()) label_->GetView()->SetWidth(innerView_->GetWidth());
}

void CTextItem::OnHeightChanged() {
    CWidget::OnHeightChanged();
    if (!label_->GetView()->GetAutoHeight()) label_->GetView()->SetHeight(innerView_->GetHeight());
}
