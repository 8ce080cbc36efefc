#include "gui/widgets/tree_node.h"

#include <algorithm>
#include <cstdlib>

#include "gui/framework/deferred_updates.h"
#include "gui/framework/image_cache.h"
#include "gui/framework/layout.h"
#include "gui/framework/style.h"
#include "gui/framework/text_label.h"
#include "gui/raster/canvas.h"
#include "gui/widgets/value_text.h"
#include "gui/widgets/vertical_list.h"

namespace {

constexpr int kHeaderHeight = 23;
constexpr int kExpanderZoneWidth = CTreeLayout::kIndent;
constexpr int kActionZoneWidth = 23;
constexpr int kActionIconMargin = 5;
constexpr int kActionIconWidth = 10;
constexpr int kActionIconTop = 7;
constexpr int kActionIconBottom = 21;
constexpr raster::Color kFocusHighlight = 0x55FFFFFF;
constexpr raster::Color kHoverHighlight = 0x33FFFFFF;

void ShowInTree(CView& view, bool shown) {
    view.SetHitTestable(shown);
    view.SetSuppressParentLayout(!shown);
    if (shown != view.IsVisible()) view.SetVisible(shown);
}

void DrawInHeader(raster::Canvas& canvas, const raster::Bitmap& icon, int x) {
    canvas.DrawBitmap(icon, x, kHeaderHeight / 2 - icon.Height() / 2);
}

}  // namespace

// The title comes before the layout, whose item list then holds only the nodes below.
CTreeNodeContainer::CTreeNodeContainer(CView* parent)
    : CControl{parent},
      stackView_{Create<CView>(innerView_)},
      title_{Create<CTextLabel>(stackView_)},
      layout_{stackView_->CreateLayout<CTreeLayout>()} {
    SetClassTag(ClassTagOf<CTreeNodeContainer>());
    title_->SetFontSize(ScaleY(kDefaultTextSize));
    title_->SetMultiLine(false);
    title_->SetWordWrap(false);
    title_->GetView()->SetForegroundColor(raster::kWhite);
    title_->GetView()->SetAutoWidth(true);
    title_->GetView()->SetHeight(kHeaderHeight);
}

void CTreeNodeContainer::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) ApplyNodeAttribute(attribute);
    ApplyFont(*title_);
    ApplyMarginsAndGaps(*layout_);
    layout_->Arrange(*stackView_);

    if (GetView()->GetAutoHeight() && !stackView_->GetAutoHeight()) {
        stackView_->SetAutoHeight(true);
        Watch(*stackView_, kLayoutChanged, *this, [this] { OnHeightChanged(); });
    }
    OnHeightChanged();
}

void CTreeNodeContainer::ApplyNodeAttribute(const Attribute& attribute) {
    switch (attribute.id) {
        case Attr::TextHAlign: title_->SetHAlign(attribute.As<Align>()); break;
        case Attr::TextVAlign: title_->SetVAlign(attribute.As<Align>()); break;
        case Attr::AutoSize: title_->GetView()->SetAutoSize(attribute.Bool()); break;
        case Attr::TextX: title_->GetView()->SetX(attribute.Int()); break;
        case Attr::Expandable: expandable_ = attribute.Bool(); break;
        case Attr::ExpandedImage: expandedImage_ = attribute.As<uint16_t>(); break;
        case Attr::CollapsedImage: collapsedImage_ = attribute.As<uint16_t>(); break;
        case Attr::ActionImage: actionImage_ = attribute.As<uint16_t>(); break;
        case Attr::HoverActionImage: hoverActionImage_ = attribute.As<uint16_t>(); break;
        default: break;
    }
}

void CTreeNodeContainer::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    if (value) title_->SetLabelText(FormatValueAsText(value, itemClass_));
}

void CTreeNodeContainer::SetVisualState(VisualState state) {
    CWidget::SetVisualState(state);
    // A node below another waits for that one to expand.
    ShowInTree(*GetView(), IsEnabled() && !FindEnclosing<CTreeNodeContainer>(*GetView()));
    expanded_ = false;
}

void CTreeNodeContainer::SetExpanded(bool expanded) {
    for (CView& child : stackView_->Children()) {
        const CTreeNodeContainer* node = WidgetOf<CTreeNodeContainer>(&child);
        if (&child != title_->GetView() && (!node || node->IsEnabled())) ShowInTree(child, expanded);
    }
    expanded_ = expanded;
    GetView()->SetNeedsRender();
}

void CTreeNodeContainer::OnWidthChanged() {
    const CView* parent = GetView()->GetParent();
    innerView_->SetWidth(parent ? parent->GetWidth() - CTreeLayout::kIndent : GetView()->GetWidth());
    stackView_->SetWidth(innerView_->GetWidth());
}

void CTreeNodeContainer::OnHeightChanged() {
    if (!stackView_->GetAutoHeight()) {
        CWidget::OnHeightChanged();
        return stackView_->SetHeight(innerView_->GetHeight());
    }
    const int height = std::max(layout_->GetContentHeight(), 0);
    if (height == innerView_->GetHeight()) return;
    innerView_->SetHeight(height);
    stackView_->SetHeight(height);
}

const raster::Bitmap& CTreeNodeContainer::LoadIcon(uint16_t image) const {
    return GetImageCache().LoadImageByFile(styles_[Look::Normal].image.file, image);
}

void CTreeNodeContainer::OnPaint(raster::Canvas& canvas) {
    CWidget::OnPaint(canvas);
    const int width = innerView_->GetWidth();
    if (focused_ || hovered_) {
        const raster::Color styled = styles_[focused_ ? Look::Focused : Look::Hover].background;
        const raster::Color usual = focused_ ? kFocusHighlight : kHoverHighlight;
        canvas.DrawRect(raster::IntRect::OfSize(width, kHeaderHeight), {.color = styled != 0 ? styled : usual});
    }
    if (hovered_ && actionImage_ != 0 && hoverActionImage_ != 0) {
        const raster::Bitmap& icon = LoadIcon(overActionIcon_ ? hoverActionImage_ : actionImage_);
        DrawInHeader(canvas, icon, width - kActionIconMargin - icon.Width());
    }
    const uint16_t expander = expanded_ ? expandedImage_ : collapsedImage_;
    if (expandable_ && expander != 0) DrawInHeader(canvas, LoadIcon(expander), 0);
}

void CTreeNodeContainer::OnClick(const PointerEvent& event) {
    if (event.x <= kExpanderZoneWidth) {
        if (expandable_) SetExpanded(!expanded_);
        return;
    }
    const int fromRight = innerView_->GetWidth() - event.x;
    if (fromRight >= 0 && fromRight < kActionZoneWidth && event.y > 0 && event.y <= kHeaderHeight) Commit(kAction);
}

void CTreeNodeContainer::OnHover(const PointerEvent& event) {
    if (!IsEnabled()) return;
    const int fromRight = innerView_->GetWidth() - kActionIconMargin - event.x;
    const bool over =
        fromRight >= 0 && fromRight < kActionIconWidth && event.y >= kActionIconTop && event.y <= kActionIconBottom;
    if (over != std::exchange(overActionIcon_, over)) RefreshStateColours();
    BeginHover(event);
}

void CTreeNodeContainer::OnLeave(const PointerEvent& event) {
    overActionIcon_ = false;
    EndHover(event);
}

bool CTreeNodeContainer::OnKey(KeyActionCode action) {
    const Ref self{this};
    switch (action) {
        case KeyActionCode::Left:
        case KeyActionCode::Right:
            if (!expandable_) return CWidget::OnKey(action);
            SetExpanded(action == KeyActionCode::Right);
            return true;
        case KeyActionCode::Up: FocusNeighbour(Direction::Backward); return true;
        case KeyActionCode::Down: FocusNeighbour(Direction::Forward); return true;
        case KeyActionCode::PageUp: Page(Direction::Backward); return true;
        case KeyActionCode::PageDown: Page(Direction::Forward); return true;
        case KeyActionCode::Tab: return CWidget::OnKey(action);
        case KeyActionCode::Select: Commit(kAction); return true;
        default: return false;
    }
}

void CTreeNodeContainer::OnFocusGained() {
    const Ref self{this};
    GetView()->SetFocusLink(nullptr);  // The focus path ends here now.
    CWidget::OnFocusGained();
    ScrollHeaderIntoView();
    RefreshStateColours();
    Commit(kFocused);
}

void CTreeNodeContainer::OnEvent(ViewEvent event) {
    switch (event) {
        case ViewEvent::OrderChanged: return RestoreSiblingOrder();
        case ViewEvent::NavigateUp: return FocusNeighbour(Direction::Backward);
        case ViewEvent::NavigateDown: return FocusNeighbour(Direction::Forward);
        case ViewEvent::RevealFocus:
        case ViewEvent::Tab: return GetView()->PostEvent(event);
        case ViewEvent::Collapse: return ExpandWholeTree(false);
        case ViewEvent::Expand: return ExpandWholeTree(true);
        case ViewEvent::FocusGained: return RememberFocusedChild();
        default: return;
    }
}

// Every node gets the broadcast. The first one also takes the list back to its top.
void CTreeNodeContainer::ExpandWholeTree(bool expanded) {
    if (auto* list = FindEnclosing<CVerticalListContainer>(*GetView())) {
        const CView* first = list->GetContentView()->GetFirstChild();
        while (first && !first->IsVisible()) first = first->GetNextSibling();
        if (first == GetView()) {
            const bool hadFocus = focused_;
            OnFocusGained();
            if (!hadFocus) OnFocusLost();
        }
    }
    SetExpanded(expanded);
}

CTreeNodeContainer* CTreeNodeContainer::FindNode(CView* start, Direction direction) {
    for (CView* view = start; view;
         view = direction == Direction::Forward ? view->GetNextSibling() : view->GetPrevSibling()) {
        CTreeNodeContainer* node = WidgetOf<CTreeNodeContainer>(view);
        if (node && node->IsEnabled() && view->GetHeight() != 0) return node;
    }
    return nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::FindShownChild(Direction direction) const {
    if (!IsEnabled() || !expandable_ || !expanded_) return nullptr;
    return FindNode(direction == Direction::Forward ? stackView_->GetFirstChild() : stackView_->GetLastChild(),
                    direction);
}

CTreeNodeContainer* CTreeNodeContainer::PreviousNode() const {
    CTreeNodeContainer* node = FindNode(GetView()->GetPrevSibling(), Direction::Backward);
    if (!node) return FindEnclosing<CTreeNodeContainer>(*GetView());
    while (CTreeNodeContainer* last = node->FindShownChild(Direction::Backward)) node = last;
    return node;
}

CTreeNodeContainer* CTreeNodeContainer::NextNode() const {
    if (CTreeNodeContainer* child = FindShownChild(Direction::Forward)) return child;
    for (const CTreeNodeContainer* node = this; node; node = FindEnclosing<CTreeNodeContainer>(*node->GetView())) {
        if (CTreeNodeContainer* next = FindNode(node->GetView()->GetNextSibling(), Direction::Forward)) return next;
    }
    return nullptr;
}

void CTreeNodeContainer::FocusNeighbour(Direction direction) {
    if (const CTreeNodeContainer* node = direction == Direction::Forward ? NextNode() : PreviousNode()) {
        GetEventLoop().SetFocusView(node->GetView());
    }
}

// Walks the focus on until the list has scrolled by a page, or by what is left.
void CTreeNodeContainer::Page(Direction direction) {
    const Ref list = FindEnclosing<CVerticalListContainer>(*GetView());
    if (!list) return;
    const CView& scrolled = *list->GetContentView();
    const int pageHeight = list->GetViewport().GetHeight();
    const int startY = scrolled.GetY();
    const int left = direction == Direction::Forward ? scrolled.GetHeight() + startY - pageHeight : -startY;
    const int amount = std::min(pageHeight, left);

    for (Ref node = this; node && std::abs(scrolled.GetY() - startY) < amount;) {
        node->FocusNeighbour(direction);
        GetDeferredUpdateQueue().FlushDeferredUpdates();
        CTreeNodeContainer* focused = WidgetOf<CTreeNodeContainer>(GetFocusChain().GetFocusedView());
        node = focused != node.Get() ? focused : nullptr;
    }
}

void CTreeNodeContainer::ScrollHeaderIntoView() {
    auto* list = FindEnclosing<CVerticalListContainer>(*GetView());
    if (!list) return;
    const raster::IntRect viewport = list->GetViewport().GetScreenRect();
    const int top = GetView()->GetScreenY();
    const int wantedTop =
        top + kHeaderHeight > viewport.bottom ? viewport.bottom - kHeaderHeight : std::max(top, viewport.top);
    CView& scrolled = *list->GetContentView();
    if (wantedTop != top) scrolled.SetY(scrolled.GetY() + wantedTop - top);
}
