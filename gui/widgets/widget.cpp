#include "gui/widgets/widget.h"

#include "gui/framework/layout.h"
#include "gui/framework/root_component.h"
#include "gui/framework/style.h"
#include "gui/framework/text_label.h"

namespace {

constexpr CWidgetBase::Frame kPlainFrame{.fill = 0, .border = 0, .cornerRadius = 0, .inset = 3};
constexpr uint32_t kScrollMs = 100;

constexpr std::pair<KeyActionCode, ViewEvent> kNavigationKeys[] = {
    {KeyActionCode::Left, ViewEvent::NavigateLeft}, {KeyActionCode::Right, ViewEvent::NavigateRight},
    {KeyActionCode::Up, ViewEvent::NavigateUp},     {KeyActionCode::Down, ViewEvent::NavigateDown},
    {KeyActionCode::PageUp, ViewEvent::PageUp},     {KeyActionCode::PageDown, ViewEvent::PageDown},
    {KeyActionCode::Tab, ViewEvent::Tab},           {KeyActionCode::Home, ViewEvent::Home},
    {KeyActionCode::End, ViewEvent::End},
};

int EdgeOf(const raster::IntRect& rect, ScrollAxis axis, ScrollEdge edge) {
    if (axis == ScrollAxis::Vertical) return edge == ScrollEdge::Leading ? rect.top : rect.bottom;
    return edge == ScrollEdge::Leading ? rect.left : rect.right;
}

int EdgeOf(const CView& view, ScrollAxis axis, ScrollEdge edge) { return EdgeOf(view.GetScreenRect(), axis, edge); }

}  // namespace

CWidget::CWidget(CView* parent)
    : CWidgetBase{parent, kPlainFrame, 0}, moveAnimation_{kScrollMs, EaseInCubic, [this](double share) {
                                                              MoveStep(share);
                                                          }} {
    GetView()->SetHitTestable(true);
    SwitchFrame(false);
}

void CWidget::ApplyAttributes(const AttributeList& attributes) {
    for (const Attribute& attribute : attributes) {
        if (const ImageRef* image = styles_.Take(attribute)) image->LoadInto(*GetView());
        ApplyViewAttribute(attribute);
        ApplyOwnAttribute(attribute);
    }
    // Last, so that the view does not fit itself to parts that are only half placed.
    for (const Attribute& attribute : attributes) {
        if (attribute.id == Attr::AutoHeight) GetView()->SetAutoHeight(attribute.Bool());
        if (attribute.id == Attr::AutoWidth) GetView()->SetAutoWidth(attribute.Bool());
        if (attribute.id == Attr::AutoSize) GetView()->SetAutoSize(attribute.Bool());
    }
    if (styles_[Look::Normal].background == 0) styles_[Look::Normal].background = GetView()->GetBackgroundColor();
}

void CWidget::ApplyViewAttribute(const Attribute& attribute) {
    CView& view = *GetView();
    switch (attribute.id) {
        case Attr::X: return view.SetX(attribute.Int());
        case Attr::Y: return view.SetY(attribute.Int());
        case Attr::Width: return view.SetWidth(attribute.Int());
        case Attr::Height: return view.SetHeight(attribute.Int());
        case Attr::Foreground: return view.SetForegroundColor(attribute.Uint());
        case Attr::Background: return view.SetBackgroundColor(attribute.Uint());
        case Attr::Alpha: return view.SetAlpha(attribute.As<uint8_t>());
        case Attr::Focusable: return view.SetFocusable(attribute.Bool());
        case Attr::CyclesActive: return view.SetCyclesActive(attribute.Bool());
        case Attr::ForwardKeysToNext: return view.SetForwardKeysToNext(attribute.Bool());
        case Attr::DrawFill: return view.SetDrawFill(attribute.Bool());
        case Attr::DrawBorder: return view.SetDrawBorder(attribute.Bool());
        case Attr::DrawShadow: return view.SetDrawShadow(attribute.Bool());
        case Attr::HMargin:
            view.SetHMargin(attribute.Int());
            innerView_->SetHMargin(attribute.Int());
            return innerView_->SetX(attribute.Int());
        case Attr::VMargin:
            view.SetVMargin(attribute.Int());
            innerView_->SetVMargin(attribute.Int());
            return innerView_->SetY(attribute.Int());
        default: return;
    }
}

void CWidget::ApplyOwnAttribute(const Attribute& attribute) {
    switch (attribute.id) {
        case Attr::Font: font_ = attribute.Guid(); break;
        case Attr::TextSize: textSize_ = attribute.Int(); break;
        case Attr::ActiveForeground: activeForeground_ = attribute.Uint(); break;
        case Attr::CornerRadius: frame_.cornerRadius = attribute.Int(); break;
        case Attr::Orientation: spacing_.orientation = attribute.Int(); break;
        case Attr::ExtraBreadth: spacing_.extraBreadth = attribute.Int(); break;
        case Attr::LeftMargin: spacing_.leftMargin = attribute.Int(); break;
        case Attr::TopMargin: spacing_.topMargin = attribute.Int(); break;
        case Attr::GapX: spacing_.gapX = attribute.Int(); break;
        case Attr::GapY: spacing_.gapY = attribute.Int(); break;
        case Attr::LeadingMargin: spacing_.leadingMargin = attribute.Int(); break;
        case Attr::Spacing: spacing_.betweenItems = attribute.Int(); break;
        default: break;
    }
}

void CWidget::ApplyFont(CTextLabel& label) const {
    if (font_) label.SetFont(font_);
    if (textSize_ != 0) label.SetFontSize(textSize_);
}

void CWidget::ApplyMarginsAndGaps(CLayout& layout) const {
    layout.SetStartX(ScaleX(spacing_.leftMargin));
    layout.SetStartY(ScaleY(spacing_.topMargin));
    layout.SetGapX(ScaleX(spacing_.gapX));
    layout.SetGapY(ScaleY(spacing_.gapY));
}

std::optional<ScrollAxis> CWidget::ApplyOrientation(CLayout& layout) const {
    const bool vertical = spacing_.orientation == static_cast<int>(ScrollAxis::Vertical);
    if (!vertical && spacing_.orientation != static_cast<int>(ScrollAxis::Horizontal)) return std::nullopt;
    const auto scale = vertical ? ScaleY : ScaleX;
    layout.SetVertical(vertical);
    layout.SetStart(scale(spacing_.leadingMargin));
    layout.SetSpacing(scale(spacing_.betweenItems));
    return vertical ? ScrollAxis::Vertical : ScrollAxis::Horizontal;
}

void CWidget::SetVisualState(VisualState state) {
    visualState_ = state;
    const bool visible = state != VisualState::Hidden;
    if (visible != GetView()->IsVisible()) GetView()->SetVisible(visible);
    GetView()->SetEnabled(IsEnabled());
}

void CWidget::RegisterFocus() {
    if (GetView()->GetFocusable()) GetEventLoop().RegisterFocusable(GetView(), IsEnabled());
}

Look CWidget::CurrentLook() const {
    if (visualState_ == VisualState::Greyed) return Look::Greyed;
    if (hovered_) return focused_ ? Look::HoverFocused : Look::Hover;
    return focused_ ? Look::Focused : Look::Normal;
}

void CWidget::ApplyFrameColours(Look look) {
    const LookStyle& style = styles_[look];
    SetFrameColours(style.border != 0 ? style.border : frame_.border, style.fill != 0 ? style.fill : frame_.fill);
}

void CWidget::ApplyBackground(Look look) {
    if (styles_[look].background != 0 || look == Look::Normal) UpdateBackground(*GetView(), styles_[look].background);
}

void CWidget::SetOwnerSink(std::function<void(WidgetEvent&)> sink) {
    sink_ = [sink = std::move(sink)](WidgetBinding*, WidgetEvent& event) { sink(event); };
    partOfWidget_ = true;
}

void CWidget::Report(WidgetEvent& event) {
    const WidgetEventSink sink = sink_;  // It may replace itself, or destroy this widget.
    if (sink) sink(binding_, event);
}

void CWidget::Report(WidgetEventCode code, const WidgetValue& value) {
    WidgetEvent event{code, value};
    Report(event);
}

void CWidget::ReportIfInteractive(WidgetEventCode code, const WidgetValue& value) {
    if (IsInteractive()) Report(code, value);
}

void CWidget::OnHover(const PointerEvent& event) {
    if (std::exchange(hovered_, true)) return;
    GetView()->PostEvent(ViewEvent::Hover);
    if (IsInteractive()) {
        SetCursorShape(CursorShape::Hand);
    } else if (event.target == GetView()) {
        SetCursorShape(CursorShape::Arrow);  // A button that closed its page never saw the pointer leave.
    }
}

void CWidget::OnLeave(const PointerEvent&) {
    hovered_ = false;
    GetView()->PostEvent(ViewEvent::Leave);
    if (IsInteractive()) SetCursorShape(CursorShape::Arrow);
}

bool CWidget::BeginHover(const PointerEvent& event) {
    if (!IsEnabled() || hovered_) return false;
    CWidget::OnHover(event);
    RefreshStateColours();
    return true;
}

bool CWidget::EndHover(const PointerEvent& event) {
    // A widget that was greyed under the pointer must not come back looking hovered.
    if (!IsEnabled() && !hovered_) return false;
    CWidget::OnLeave(event);
    RefreshStateColours();
    return true;
}

bool CWidget::OnKey(KeyActionCode action) {
    for (const auto& [key, event] : kNavigationKeys) {
        if (key != action) continue;
        GetView()->PostEvent(event);
        return true;
    }
    return false;
}

void CWidget::OnFocusGained() {
    focused_ = true;
    gLastFocusedView = GetView();
    GetView()->PostEvent(ViewEvent::FocusGained);
}

void CWidget::OnFocusLost() {
    focused_ = false;
    GetView()->PostEvent(ViewEvent::FocusLost);
}

void CWidget::OnEvent(ViewEvent event) {
    if (event == ViewEvent::RevealFocus || event == ViewEvent::FocusGained || event == ViewEvent::FocusLost) {
        GetView()->PostEvent(event);
    }
}

void CWidget::RememberFocusedChild() {
    GetView()->SetFocusLink(gLastFocusedView);
    gLastFocusedView = GetView();
    GetView()->PostEvent(ViewEvent::FocusGained);
}

CView* CWidget::FindBesideFocus(Direction direction) const {
    const CView* child = GetView()->GetFocusLink();
    if (!child) return nullptr;
    return direction == Direction::Forward ? CView::FindFirstFocusable(child->GetNextSibling())
                                           : CView::FindLastFocusable(child->GetPrevSibling());
}

CView* CWidget::FindFromEnd(Direction direction) {
    const CView& content = *GetContentView();
    return direction == Direction::Forward ? CView::FindFirstFocusable(content.GetFirstChild())
                                           : CView::FindLastFocusable(content.GetLastChild());
}

bool CWidget::MoveFocus(Direction direction, bool wrap) {
    CView* target = FindBesideFocus(direction);
    if (!target && wrap) target = FindFromEnd(direction);
    if (target) GetEventLoop().SetFocusView(target);
    return target != nullptr;
}

void CWidget::RestoreSiblingOrder() {
    CView* parent = GetView()->GetParent();
    if (!parent || !parent->GetLayout()) return;
    parent->GetLayout()->ApplyOrder(*parent);
    GetView()->PostEvent(ViewEvent::OrderChanged);
}

void CWidget::ScrollToShow(CView& moved, const CView& item, const CView& frame, int margin, ScrollAxis axis,
                           ScrollEdge edge) {
    FinishScroll();  // The easing starts slowly, so a held key would otherwise outrun the list.
    SettleLayoutAround(item);
    ScrollToShow(moved, item.GetScreenRect(), frame, margin, axis, edge);
}

void CWidget::ScrollToShow(CView& moved, const raster::IntRect& item, const CView& frame, int margin, ScrollAxis axis,
                           ScrollEdge edge) {
    FinishScroll();  // A running scroll ends where it was going; the next starts from there.
    const int from = axis == ScrollAxis::Vertical ? moved.GetY() : moved.GetX();
    const int distance = EdgeOf(frame, axis, edge) - EdgeOf(item, axis, edge);
    move_ = {&moved, axis, from, from + distance + (edge == ScrollEdge::Leading ? margin : -margin)};
    moveAnimation_.StartAnimation();
}

void CWidget::ScrollToShowNow(CView& moved, const CView& item, const CView& frame, int margin, ScrollEdge edge) {
    ScrollToShow(moved, item, frame, margin, ScrollAxis::Vertical, edge);
    FinishScroll();
}

void CWidget::FinishScroll() {
    if (!moveAnimation_.IsRunning()) return;
    moveAnimation_.Stop();
    MoveStep(1);
}

void CWidget::MoveStep(double share) {
    if (!move_.view) return;
    const int position = Interpolate(move_.from, move_.to, share);
    move_.axis == ScrollAxis::Vertical ? move_.view->SetY(position) : move_.view->SetX(position);
}

bool SticksOut(const CView& item, const CView& frame, ScrollAxis axis, ScrollEdge edge) {
    SettleLayoutAround(item);
    return SticksOut(item.GetScreenRect(), frame, axis, edge);
}

bool SticksOut(const raster::IntRect& item, const CView& frame, ScrollAxis axis, ScrollEdge edge) {
    const int beyond = EdgeOf(item, axis, edge) - EdgeOf(frame, axis, edge);
    return edge == ScrollEdge::Leading ? beyond < 0 : beyond > 0;
}

CView* FindComponentAncestor(const CView& view) {
    CView* ancestor = view.GetParent();
    while (ancestor && !ancestor->GetComponent()) ancestor = ancestor->GetParent();
    return ancestor;
}

bool OfferKeyToAncestors(const CView& view, KeyActionCode action, const CView* end) {
    for (Ref<CView> ancestor = view.GetParent(); ancestor && ancestor.Get() != end; ancestor = ancestor->GetParent()) {
        if (ancestor->OnKey(action)) return true;
    }
    return false;
}

std::optional<KeyActionCode> KeyOf(ViewEvent event) {
    for (const auto& [key, navigation] : kNavigationKeys) {
        if (navigation == event) return key;
    }
    return std::nullopt;
}
