#include "gui/widgets/list_item.h"

#include "gui/framework/text_label.h"
#include "gui/widgets/looks.h"

namespace {

constexpr int kRightInset = 10;
constexpr std::u16string_view kColumnSeparator = u"  ";

}  // namespace

std::vector<std::u16string_view> SplitColumns(std::u16string_view text, size_t count) {
    std::vector<std::u16string_view> fields;
    while (fields.size() + 1 < count) {
        const size_t run = text.rfind(kColumnSeparator);
        if (run == text.npos) break;
        fields.insert(fields.begin(), text.substr(run + kColumnSeparator.size()));
        text = text.substr(0, text.find_last_not_of(u' ', run) + 1);
    }
    fields.insert(fields.begin(), text);
    return fields;
}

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

void CListItem::SetColumnText(std::u16string_view text, std::span<const ListColumn> columns) {
    SetValue(WidgetValue::OfText(text));
    if (columns.empty()) return;
    const auto fields = SplitColumns(text, columns.size());
    while (columnLabels_.size() + 1 < columns.size()) {
        CTextLabel* label = Create<CTextLabel>(innerView_);
        label->SetWordWrap(false);
        label->SetFontSize(GetLabel().GetFontSize());
        label->GetView()->SetAutoHeight(true);
        columnLabels_.push_back(label);
    }
    for (size_t index = 0; index < columns.size(); ++index) {
        CTextLabel& label = index == 0 ? GetLabel() : *columnLabels_[index - 1];
        PlaceLabel(label, columns[index], index < fields.size() ? fields[index] : std::u16string_view{});
    }
    // The row was fitted to the whole text, which is wider than the first column.
    FitToText();
    for (CTextLabel* label : columnLabels_) label->GetView()->SetY(GetLabel().GetView()->GetY());
    RefreshStateColours();
}

void CListItem::PlaceLabel(CTextLabel& label, const ListColumn& column, std::u16string_view text) {
    CView& view = *label.GetView();
    view.SetX(column.x);
    view.SetWidth(column.width);
    label.SetHAlign(column.alignRight ? Align::End : Align::Start);
    label.SetLabelText(text);
}

void CListItem::RefreshStateColours() {
    CTextItem::RefreshStateColours();
    for (CTextLabel* label : columnLabels_) UpdateForeground(*label->GetView(), styles_[CurrentLook()].foreground);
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
