#include "gui/widgets/pickers.h"

#include <algorithm>

#include "gui/framework/style.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/button.h"
#include "gui/widgets/own_text.h"
#include "gui/widgets/packing_layout.h"
#include "gui/widgets/value_text.h"
#include "uefi/base/calendar.h"
#include "uefi/base/format.h"

namespace {

constexpr raster::Color kDarkText = 0xFF404040;
constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;

// In design pixels, for a style that gives no sizes.
constexpr int kColumnWidth = 56;
constexpr int kColumnHeight = 24;
constexpr int kButtonWidth = 84;

// A button's pictures in the normal, the hover and the focused look.
using ButtonImages = std::array<ImageAttributes, 3>;
constexpr Look kButtonLooks[] = {Look::Normal, Look::Hover, Look::Focused};

constexpr ButtonImages kUpImages{{{Attr::UpImageByFile, Attr::UpImageFile, Attr::UpImage},
                                  {Attr::HoverUpImageByFile, Attr::HoverUpImageFile, Attr::HoverUpImage},
                                  {Attr::FocusedUpImageByFile, Attr::FocusedUpImageFile, Attr::FocusedUpImage}}};
constexpr ButtonImages kDownImages{
    {{Attr::DownImageByFile, Attr::DownImageFile, Attr::DownImage},
     {Attr::HoverDownImageByFile, Attr::HoverDownImageFile, Attr::HoverDownImage},
     {Attr::FocusedDownImageByFile, Attr::FocusedDownImageFile, Attr::FocusedDownImage}}};
constexpr ButtonImages kSetImages{{{Attr::SetImageByFile, Attr::SetImageFile, Attr::SetImage},
                                   {Attr::HoverSetImageByFile, Attr::HoverSetImageFile, Attr::HoverSetImage},
                                   {Attr::FocusedSetImageByFile, Attr::FocusedSetImageFile, Attr::FocusedSetImage}}};
constexpr ButtonImages kCancelImages{
    {{Attr::CancelImageByFile, Attr::CancelImageFile, Attr::CancelImage},
     {Attr::HoverCancelImageByFile, Attr::HoverCancelImageFile, Attr::HoverCancelImage},
     {Attr::FocusedCancelImageByFile, Attr::FocusedCancelImageFile, Attr::FocusedCancelImage}}};

int NumberOr(const AttributeList& attributes, Attr id, int fallback) {
    const Attribute* attribute = FindAttribute(attributes, id);
    return attribute ? attribute->Int() : fallback;
}

void TakeImages(CButton& button, const AttributeList& attributes, const ButtonImages& images) {
    for (const Attribute& attribute : attributes) {
        for (size_t i = 0; i < images.size(); ++i) button.StyleOf(kButtonLooks[i]).image.Take(attribute, images[i]);
    }
    button.SetVisualState(VisualState::Normal);
}

// An arrow keeps its shape: it gets the size of its picture, and the rest of its cell stays clickable.
void CentrePicture(CButton& button) {
    CView& face = *button.GetContentView();
    if (!face.GetImage()) return;
    face.SetSize(face.GetImageWidth(), face.GetImageHeight());
    face.SetPosition((button.GetView()->GetWidth() - face.GetWidth()) / 2,
                     (button.GetView()->GetHeight() - face.GetHeight()) / 2);
}

CTextLabel* CreateLabel(CView* parent, int size, raster::Color color) {
    auto* label = Create<CTextLabel>(parent);
    label->SetFontSize(size);
    label->SetMultiLine(false);
    label->SetWordWrap(false);
    label->GetView()->SetForegroundColor(color);
    return label;
}

}  // namespace

CPicker::CPicker(CView* parent, raster::Color textColor)
    : CControl{parent},
      valueLabel_{CreateLabel(innerView_, ScaleY(kDefaultTextSize), textColor)},
      popupView_{Create<CView>(innerView_)},
      layout_{popupView_->CreateLayout<CPackingLayout>()} {
    valueLabel_->GetView()->SetAutoHeight(true);
    popupView_->SetVisible(false);
    // In the order in which the layout packs them.
    for (size_t i = 0; i < kColumns; ++i) upButtons_[i] = CreateButton([this, i] { Spin(i, 1); });
    for (CTextLabel*& column : columns_) column = CreateLabel(popupView_, ScaleY(kDefaultTextSize), kDarkText);
    for (size_t i = 0; i < kColumns; ++i) downButtons_[i] = CreateButton([this, i] { Spin(i, -1); });
    setButton_ = CreateButton([this] { Commit(); });
    cancelButton_ = CreateButton([this] { Cancel(); });
}

CButton* CPicker::CreateButton(std::function<void()> action) {
    auto* button = Create<CButton>(popupView_);
    button->SetOwnerSink([action = std::move(action)](WidgetEvent& event) {
        if (event.code == WidgetEventCode::Committed) action();
    });
    return button;
}

void CPicker::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) {
        if (attribute.id == Attr::ItemVAlign) valueLabel_->SetVAlign(attribute.As<Align>());
        if (attribute.id == Attr::TextX) valueLabel_->GetView()->SetX(attribute.Int());
        if (attribute.id == Attr::TextRightInset) valueLabel_->SetRightInset(attribute.Int());
    }
    closedHeight_ = NumberOr(attributes, Attr::Height, 0);
    ApplyFont(*valueLabel_);
    UpdateBackground(*valueLabel_->GetView(), styles_[Look::Normal].background);
    ApplyMarginsAndGaps(*layout_);
    StyleColumns(attributes);
    StyleButtons(attributes);
    layout_->Arrange(*popupView_);
}

void CPicker::StyleColumns(const AttributeList& attributes) {
    const int width = NumberOr(attributes, Attr::ColumnWidth, ScaleX(kColumnWidth));
    const int height = NumberOr(attributes, Attr::ColumnHeight, ScaleY(kColumnHeight));
    // Exactly three cells a row, however wide the picker is.
    const int gap = ScaleX(spacing_.gapX);
    popupView_->SetWidth(ScaleX(spacing_.leftMargin) + int{kColumns} * (width + gap) - gap);
    for (size_t i = 0; i < kColumns; ++i) {
        ApplyFont(*columns_[i]);
        columns_[i]->SetHAlign(Align::Center);
        columns_[i]->GetView()->SetSize(width, height);
        UpdateBackground(*columns_[i]->GetView(), styles_[Look::Normal].background);
        TakeImages(*upButtons_[i], attributes, kUpImages);
        TakeImages(*downButtons_[i], attributes, kDownImages);
        for (CButton* arrow : {upButtons_[i], downButtons_[i]}) {
            arrow->GetView()->SetSize(width, height);
            CentrePicture(*arrow);
        }
    }
}

void CPicker::StyleButtons(const AttributeList& attributes) {
    constexpr Attr kShared[] = {Attr::Foreground,        Attr::Background,       Attr::Font,           Attr::TextSize,
                                Attr::FocusedForeground, Attr::GreyedForeground, Attr::HoverForeground};
    AttributeList shared = attributes;
    std::erase_if(shared, [&](const Attribute& attribute) { return std::ranges::count(kShared, attribute.id) == 0; });
    shared.emplace_back(Attr::Width, NumberOr(attributes, Attr::PickerButtonWidth, ScaleX(kButtonWidth)));
    shared.emplace_back(Attr::Height, NumberOr(attributes, Attr::PickerButtonHeight, ScaleY(kColumnHeight)));
    shared.emplace_back(Attr::TextHAlign, Align::Center);
    shared.emplace_back(Attr::TextVAlign, Align::Center);

    const auto style = [&](CButton& button, std::u16string_view text, const ButtonImages& images) {
        button.ApplyAttributes(shared);
        button.SetButtonText(text);
        TakeImages(button, attributes, images);
    };
    style(*setButton_, WidgetText(Str::PickerSet), kSetImages);
    style(*cancelButton_, WidgetText(Str::Cancel), kCancelImages);
}

void CPicker::OnWidthChanged() {
    CWidget::OnWidthChanged();
    valueLabel_->GetView()->SetWidth(innerView_->GetWidth());
}

CView* CPicker::GetContentView() { return valueLabel_->GetView(); }

void CPicker::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    if (value) valueLabel_->SetLabelText(FormatValueAsText(value, itemClass_));
    if (!open_) FitToValue();
}

void CPicker::FitToValue() {
    CView& label = *valueLabel_->GetView();
    const int height = valueLabel_->GetText().empty() ? 0 : std::max(label.GetHeight(), closedHeight_);
    label.SetY((height - label.GetHeight()) / 2);
    if (height != GetView()->GetHeight()) GetView()->SetHeight(height);
}

void CPicker::RefreshStateColours() {
    if (open_) return;
    CWidget::RefreshStateColours();
    const raster::Color color = styles_[CurrentLook()].foreground;
    UpdateForeground(*valueLabel_->GetView(), color != 0 ? color : styles_[Look::Normal].foreground);
}

void CPicker::OnClick(const PointerEvent&) {
    const Ref self{this};
    if (IsEnabled() && !open_) Open();
}

void CPicker::OnReleaseOutside(const PointerEvent& event) {
    if (open_ && event.target && !GetView()->Holds(event.target)) Close();
}

bool CPicker::OnKey(KeyActionCode action) {
    const Ref self{this};
    if (!open_) {
        if (action != KeyActionCode::Select) return CWidget::OnKey(action);
        if (!IsEnabled()) return false;
        Open();
        return true;
    }
    switch (action) {
        case KeyActionCode::Right: FocusColumn((focusedColumn_ + 1) % kColumns); return true;
        case KeyActionCode::Left: FocusColumn((focusedColumn_ + kColumns - 1) % kColumns); return true;
        case KeyActionCode::Up: Spin(focusedColumn_, 1); return true;
        case KeyActionCode::Down: Spin(focusedColumn_, -1); return true;
        case KeyActionCode::Select: Commit(); return true;
        case KeyActionCode::Escape: Close(); return true;
        default:
            // Such a key takes the focus elsewhere. The screenshot key does not.
            if (action == KeyActionCode::Tab || (GetLastKeyScan() != SCAN_NULL && GetLastKeyScan() != SCAN_F12))
                Close();
            return false;
    }
}

std::array<CView*, CPicker::kColumns> CPicker::ColumnViews() const {
    return {columns_[0]->GetView(), columns_[1]->GetView(), columns_[2]->GetView()};
}

void CPicker::Open() {
    open_ = true;
    Report(WidgetEventCode::PopupOrTick, WidgetValue::OfNumber(kPopupOpened));
    numbers_ = ReadColumns(value_.Time());
    for (size_t column = 0; column < kColumns; ++column) ShowColumn(column);
    valueLabel_->GetView()->SetVisible(false);
    popupView_->SetVisible(true);
    popupView_->SetHeight(layout_->GetContentHeight());
    GetView()->SetHeight(popupView_->GetHeight());
    GetFocusChain().InsertAfter(GetView(), ColumnViews());
    FocusColumn(0);
    CWidget::OnFocusGained();  // For the row around it, the focus is still here.
}

void CPicker::Close() {
    if (!std::exchange(open_, false)) return;
    const Ref self{this};
    popupView_->SetVisible(false);
    valueLabel_->GetView()->SetVisible(true);
    FitToValue();
    GetEventLoop().SetFocusView(GetView());
    GetFocusChain().RemoveRange(GetView(), ColumnViews());
    Report(WidgetEventCode::PopupOrTick, WidgetValue::OfNumber(kPopupClosed));
}

void CPicker::Commit() {
    const Ref self{this};
    EFI_TIME time = value_.Time();
    WriteColumns(numbers_, time);
    SetValue(WidgetValue::OfTime(time));
    Report(WidgetEventCode::Committed, value_);
    Close();
}

void CPicker::Cancel() {
    const Ref self{this};
    Report(WidgetEventCode::Committed);
    Close();
}

void CPicker::ShowColumn(size_t column) {
    columns_[column]->SetLabelText(Format(column + 1 < kColumns ? u" %02d " : LastColumnFormat(), numbers_[column]));
}

void CPicker::FocusColumn(size_t column) {
    focusedColumn_ = column;
    for (size_t i = 0; i < kColumns; ++i) {
        CView& view = *columns_[i]->GetView();
        view.SetDrawShadow(i == column);
        UpdateForeground(view, styles_[i == column ? Look::Focused : Look::Normal].foreground);
    }
    GetEventLoop().SetFocusView(columns_[column]->GetView());
}

void CPicker::Spin(size_t column, int step) {
    const Range range = RangeOf(column, numbers_);
    int& number = numbers_[column];
    if (step > 0) {
        number = number >= range.highest ? range.lowest : number + 1;
    } else {
        number = number <= range.lowest ? range.highest : number - 1;
    }
    ShowColumn(column);
}

void CDatePicker::WriteColumns(const Numbers& numbers, EFI_TIME& time) const {
    const auto [day, month, year] = numbers;
    time.Day = static_cast<uint8_t>(day);
    time.Month = static_cast<uint8_t>(month);
    time.Year = static_cast<uint16_t>(year);
}

CPicker::Range CDatePicker::RangeOf(size_t column, const Numbers& numbers) const {
    const auto [day, month, year] = numbers;
    const Range ranges[] = {{1, DaysInMonth(year, month)}, {1, 12}, {kFirstYear, kLastYear}};
    return ranges[column];
}

CTimePicker::CTimePicker(CView* parent) : CPicker{parent, kDarkText} {}

void CTimePicker::WriteColumns(const Numbers& numbers, EFI_TIME& time) const {
    const auto [hour, minute, second] = numbers;
    time.Hour = static_cast<uint8_t>(hour);
    time.Minute = static_cast<uint8_t>(minute);
    time.Second = static_cast<uint8_t>(second);
}

CPicker::Range CTimePicker::RangeOf(size_t column, const Numbers&) const { return {0, column == 0 ? 23 : 59}; }
