#include "gui/widgets/combo_box.h"

#include <algorithm>

#include "gui/framework/style.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/button.h"
#include "gui/widgets/list_box.h"
#include "gui/widgets/option_markup.h"
#include "gui/widgets/widget_host.h"

namespace {

constexpr int kGapAboveList = 2;
constexpr int kGapBelowList = 6;  // For a list that opens upward.
constexpr int kMarginsBesideButton = 3;

bool IsForButton(const Attribute& attribute) {
    constexpr Attr kIds[] = {Attr::ImageByFile,        Attr::ImageFile,        Attr::Image,
                             Attr::FocusedImageByFile, Attr::FocusedImageFile, Attr::FocusedImage,
                             Attr::HoverImageByFile,   Attr::HoverImageFile,   Attr::HoverImage};
    return std::ranges::find(kIds, attribute.id) != std::end(kIds);
}

bool IsForList(const Attribute& attribute) {
    switch (attribute.id) {
        case Attr::Font:
        case Attr::TextSize:
        case Attr::GreyedForeground:
        case Attr::CornerRadius:
        case Attr::Border:
        case Attr::DrawShadow: return true;
        // The rows below must not shine through.
        case Attr::Fill: return raster::AlphaOf(attribute.Uint()) == raster::kOpaque;
        default: return attribute.id >= Attr::ListForeground && attribute.id <= Attr::HoverFocusedRowBackground;
    }
}

AttributeList Select(AttributeList attributes, bool (*wanted)(const Attribute&)) {
    std::erase_if(attributes, std::not_fn(wanted));
    return attributes;
}

}  // namespace

CComboBox::CComboBox(CView* parent)
    : CControl{parent},
      label_{Create<CTextLabel>(innerView_)},
      button_{Create<CButton>(innerView_)},
      list_{Create<CListBox>(GetView())} {
    innerView_->SetClipChildren(false);
    frame_.border = raster::kWhite;
    SwitchFrame(true);

    label_->SetFontSize(ScaleY(kDefaultTextSize));
    label_->SetHAlign(Align::Center);
    label_->SetMultiLine(false);
    label_->SetWordWrap(false);
    label_->GetView()->SetForegroundColor(styles_[Look::Normal].foreground);

    button_->SetOwnerSink([this](WidgetEvent& event) { OnButtonEvent(event); });
    list_->SetOwnerSink([this](WidgetEvent& event) { OnListEvent(event); });
    ShowList(false);
}

CComboBox::~CComboBox() {
    if (open_) gPageRefreshAllowed = true;
}

void CComboBox::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) ApplyComboAttribute(attribute);
    button_->ApplyAttributes(Select(attributes, IsForButton));
    list_->ApplyAttributes(Select(attributes, IsForList));
    ApplyFont(*label_);
    UpdateBackground(*label_->GetView(), styles_[Look::Normal].background);
    PlaceParts();
    plainStyles_ = styles_;
    plainShadow_ = GetView()->GetDrawShadow();
    plainBorder_ = GetView()->GetDrawBorder();
}

void CComboBox::ApplyComboAttribute(const Attribute& attribute) {
    switch (attribute.id) {
        case Attr::TextHAlign: label_->SetHAlign(attribute.As<Align>()); break;
        case Attr::TextX: label_->GetView()->SetX(attribute.Int()); break;
        case Attr::TextRightInset: label_->SetRightInset(attribute.Int()); break;
        case Attr::KeepOnScreen: keepOnScreen_ = attribute.Bool(); break;
        case Attr::ButtonWidth: button_->GetView()->SetWidth(attribute.Int()); break;
        case Attr::ButtonHeight: button_->GetView()->SetHeight(attribute.Int()); break;
        default: break;
    }
}

// The label and the button lie in the inner view, which the margins have already moved.
void CComboBox::PlaceParts() {
    const CView& view = *GetView();
    CView& buttonView = *button_->GetView();
    const int margins = kMarginsBesideButton * view.GetHMargin();
    buttonView.SetPosition(view.GetWidth() - margins - buttonView.GetWidth(),
                           (view.GetHeight() - buttonView.GetHeight()) / 2 - view.GetVMargin());
    label_->GetView()->SetSize(buttonView.GetX() - margins, view.GetHeight() - 2 * view.GetVMargin());
    list_->GetView()->SetWidth(view.GetWidth());
}

void CComboBox::SetItemClass(ItemClass itemClass) {
    CWidget::SetItemClass(itemClass);
    list_->SetItemClass(itemClass);
}

void CComboBox::SetData(WidgetData data) {
    CWidget::SetData(std::move(data));
    listFilled_ = open_;
    if (open_) FillList();
}

CListBox& CComboBox::GetList() {
    if (!std::exchange(listFilled_, true)) {
        FillList();
        list_->SetValue(value_);
    }
    return *list_;
}

// The list shows every entry, so all are read first, and the combo box keeps them as well.
void CComboBox::FillList() {
    if (auto* options = std::get_if<OptionTexts>(&data_)) options->ReadAll();
    list_->SetData(data_);
}

void CComboBox::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    if (listFilled_) list_->SetValue(value);
    auto* options = std::get_if<OptionTexts>(&data_);
    const uint64_t index = itemClass_ == ItemClass::OneOf ? value.Number() : 0;
    if (!options || index >= options->Count()) return;
    ReadShownEntries(*options, index);

    const std::u16string_view text = ApplyMarkups(*options, index);
    if (!text.empty()) label_->SetLabelText(text);
    RefreshStateColours();
}

std::u16string_view CComboBox::ApplyMarkups(const OptionTexts& options, size_t index) {
    styles_ = plainStyles_;
    const auto display = itemClass_ == ItemClass::OneOf ? ParseDisplayMarkup(options) : std::nullopt;
    SetDisplayMode(display && display->showsStatus);
    const auto colours = ParseColourMarkup(options.Shown(index));
    if (!displayMode_ && !colours) return options.title ? *options.title : options.Shown(index);
    if (!displayMode_ && colours->text.empty()) return {};

    for (const Look look : {Look::Normal, Look::Focused, Look::Hover, Look::HoverFocused}) {
        styles_[look].foreground = displayMode_ ? display->color : colours->foreground;
        if (!displayMode_ && look != Look::Hover) styles_[look].fill = colours->background;
    }
    return displayMode_ ? display->text : colours->text;
}

void CComboBox::SetDisplayMode(bool on) {
    if (on == std::exchange(displayMode_, on)) return;
    GetView()->SetDrawShadow(plainShadow_ && !on);
    GetView()->SetDrawBorder(plainBorder_ && !on);
    button_->SetVisualState(on ? VisualState::Hidden : GetVisualState());
}

void CComboBox::SetVisualState(VisualState state) {
    CWidget::SetVisualState(state);
    if (!IsEnabled()) Close();
    button_->SetVisualState(displayMode_ ? VisualState::Hidden : state);
    if (state != VisualState::Hidden) RefreshStateColours();
}

CView* CComboBox::GetContentView() { return label_->GetView(); }

// A look counts only if it has a text colour.
void CComboBox::RefreshStateColours() {
    const auto hasText = [this](Look look) { return styles_[look].foreground != 0; };
    Look look = Look::Normal;
    if (CurrentLook() == Look::Greyed && hasText(Look::Greyed)) {
        look = Look::Greyed;
    } else if (hovered_ && hasText(Look::Hover)) {
        look = focused_ ? Look::HoverFocused : Look::Hover;
    } else if (focused_ && hasText(Look::Focused)) {
        look = Look::Focused;
    }
    const bool borrowsText = look == Look::HoverFocused && !hasText(look);
    UpdateForeground(*label_->GetView(), styles_[borrowsText ? Look::Hover : look].foreground);
    ApplyFrameColours(look);

    // The button never has the focus itself. As the active one it shows its focused picture.
    button_->GetView()->SetActive(focused_);
    button_->RefreshActive();
}

void CComboBox::OnButtonEvent(const WidgetEvent& event) {
    if (event.code != WidgetEventCode::Committed) return;
    const Ref self{this};
    if (open_) return Close();
    GetEventLoop().SetFocusView(GetView());
    Open();
}

void CComboBox::OnListEvent(WidgetEvent& event) {
    const Ref self{this};
    if (event.code == WidgetEventCode::Committed || event.code == WidgetEventCode::Cancelled) Close();
    if (event.code == WidgetEventCode::Committed) Report(event);
}

void CComboBox::OnClick(const PointerEvent& event) {
    // A click on a row's margin climbs up to here from the list.
    if (!IsEnabled() || (open_ && list_->GetView()->Holds(event.target))) return;
    RefreshStateColours();
    open_ ? Close() : Open();
}

void CComboBox::OnReleaseOutside(const PointerEvent& event) {
    if (event.target && event.target != button_->GetView() && !list_->GetView()->Holds(event.target)) Close();
}

bool CComboBox::OnKey(KeyActionCode action) {
    const Ref self{this};
    if (open_ && (action == KeyActionCode::Left || action == KeyActionCode::Right)) {
        Close();
        return true;
    }
    if (open_ || action == KeyActionCode::Plus || action == KeyActionCode::Minus) return GetList().OnKey(action);
    if (action != KeyActionCode::Select) return CWidget::OnKey(action);
    Open();
    return true;
}

void CComboBox::OnFocusLost() {
    CWidget::OnFocusLost();
    Close();
    RefreshStateColours();
}

void CComboBox::ShowList(bool shown) {
    list_->GetView()->SetVisible(shown);
    list_->SetFocusable(shown);
    list_->ReturnToSelection();
    list_->ShowHighlight(shown);
}

int CComboBox::ListY() const {
    const CView& view = *GetView();
    const int below = view.GetHeight() + ScaleY(kGapAboveList);
    const int listHeight = list_->GetView()->GetHeight();
    const CView* row = FindComponentAncestor(view);
    const CView* page = row ? FindComponentAncestor(*row) : nullptr;
    if (!keepOnScreen_ || !page || view.GetScreenY() + below + listHeight <= page->GetScreenRect().bottom) return below;

    // With room on neither side, the list covers its combo box rather than lose its first rows.
    const CView* clip = view.FindClipAncestor();
    return std::max(-listHeight - ScaleY(kGapBelowList), (clip ? clip->GetScreenY() : 0) - view.GetScreenY());
}

void CComboBox::Open() {
    CView& listView = *GetList().GetView();
    listView.SetPosition(0, ListY());
    ShowList(true);
    if (CView* row = FindComponentAncestor(*GetView())) row->BringToFront();
    GetView()->BringToFront();
    open_ = true;
    gPageRefreshAllowed = false;
}

void CComboBox::Close() {
    if (!std::exchange(open_, false)) return;
    ShowList(false);
    RestoreSiblingOrder();
    GetView()->PostEvent(ViewEvent::DropDownClosed);
    gPageRefreshAllowed = true;
}
