#include "gui/widgets/clock_widget.h"

#include "gui/framework/style.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/button.h"
#include "gui/widgets/own_text.h"
#include "gui/widgets/value_text.h"
#include "uefi/base/calendar.h"
#include "uefi/system_table.h"

namespace {

constexpr Str kWeekdays[] = {Str::Sunday,   Str::Monday, Str::Tuesday, Str::Wednesday,
                             Str::Thursday, Str::Friday, Str::Saturday};

// In design pixels
constexpr int kTimeSize = 32;
constexpr int kTimeWidth = 82;
constexpr int kTimeHeight = 36;
constexpr int kTimeLift = 2;
constexpr int kDateSize = 12;
constexpr int kDateWidth = 70;
constexpr int kDateHeight = 15;
constexpr int kDateDrop = 4;
constexpr int kButtonSize = 18;

CTextLabel* CreateLabel(CView* parent, int size, int width, int height) {
    auto* label = Create<CTextLabel>(parent);
    label->SetFontSize(ScaleY(size));
    label->SetMultiLine(false);
    label->SetWordWrap(false);
    label->GetView()->SetSize(ScaleX(width), ScaleY(height));
    label->GetView()->SetForegroundColor(raster::kWhite);
    return label;
}

void UpdateText(CTextLabel& label, std::u16string_view text) {
    if (text != label.GetText()) label.SetLabelText(text);
}

}  // namespace

CClock::CClock(CView* parent)
    : CControl{parent},
      button_{Create<CButton>(innerView_)},
      dateLabel_{CreateLabel(innerView_, kDateSize, kDateWidth, kDateHeight)},
      timeLabel_{CreateLabel(innerView_, kTimeSize, kTimeWidth, kTimeHeight)},
      weekdayLabel_{CreateLabel(innerView_, kDateSize, kDateWidth, kDateHeight)} {
    SetFocusable(true);
    button_->GetView()->SetSize(ScaleX(kButtonSize), ScaleY(kButtonSize));
    button_->GetView()->SetX(ScaleX(kDateWidth + kTimeWidth));
    button_->SetOwnerSink([this](WidgetEvent& event) {
        if (event.code == WidgetEventCode::Committed) Activate();
    });
    timer_.Start(1, [this] { Tick(); });
}

void CClock::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Look look : {Look::Greyed, Look::Focused, Look::Normal}) styles_[look].icon.ShowOn(*button_->GetView());
    for (CTextLabel* label : {dateLabel_, timeLabel_, weekdayLabel_}) label->SetFont(font_);
    PlaceLabels();
    Tick();
    RefreshStateColours();
}

void CClock::PlaceLabels() {
    const int height = GetView()->GetHeight();
    const int halfLine = ScaleY(kDateHeight) / 2;
    dateLabel_->GetView()->SetY(height / 4 - halfLine + ScaleY(kDateDrop));
    weekdayLabel_->GetView()->SetY(height / 4 + height / 2 - halfLine);
    timeLabel_->GetView()->SetPosition(ScaleX(kDateWidth), height / 2 - ScaleY(kTimeHeight) / 2 - ScaleY(kTimeLift));
}

void CClock::Tick() {
    EFI_TIME now{};
    if (EFI_ERROR(gRT->GetTime(&now, nullptr))) return;
    UpdateText(*dateLabel_, FormatValueAsText(WidgetValue::OfTime(now), ItemClass::Date));
    UpdateText(*timeLabel_, TimeToText(now, false));
    UpdateText(*weekdayLabel_, WidgetText(kWeekdays[DayOfWeek(now)]));
}

void CClock::SetVisualState(VisualState state) {
    CWidget::SetVisualState(state);
    button_->SetVisualState(state);
}

CView* CClock::GetContentView() { return dateLabel_->GetView(); }

void CClock::RefreshStateColours() {
    const Look look = hovered_ ? Look::Hover : focused_ ? Look::Focused : Look::Normal;
    for (CTextLabel* label : {dateLabel_, timeLabel_, weekdayLabel_}) {
        UpdateForeground(*label->GetView(), styles_[look].foreground);
    }
}

void CClock::OnClick(const PointerEvent&) {
    if (IsEnabled()) Activate();
}

void CClock::OnHover(const PointerEvent& event) {
    if (BeginHover(event)) CComponent::OnHover(event);
}

void CClock::OnLeave(const PointerEvent& event) {
    if (EndHover(event)) CComponent::OnLeave(event);
}
