#include "gui/widgets/text_input.h"

#include "gui/framework/style.h"
#include "gui/framework/text_label.h"

CTextInput::CTextInput(CView* parent) : CControl{parent}, label_{Create<CTextLabel>(innerView_)} {
    label_->SetFontSize(ScaleY(kDefaultTextSize));
}

void CTextInput::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) {
        if (attribute.id == Attr::TextHAlign) label_->SetHAlign(attribute.As<Align>());
        if (attribute.id == Attr::TextX) label_->GetView()->SetX(attribute.Int());
    }
    ApplyFont(*label_);
    UpdateForeground(*label_->GetView(), styles_[Look::Normal].foreground);
}

void CTextInput::SetItemClass(ItemClass itemClass) {
    CWidget::SetItemClass(itemClass);
    limits_ = EditLimitsOf(data_, itemClass);
}

CView* CTextInput::GetContentView() { return label_->GetView(); }
