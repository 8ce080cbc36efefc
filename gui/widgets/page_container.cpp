#include "gui/widgets/page_container.h"

#include "gui/framework/root_component.h"
#include "gui/widgets/horizontal_list.h"
#include "gui/widgets/widget_host.h"

namespace {

constexpr uint32_t kPageAnimationMs = 400;

CView* NeighbourOrEnd(FocusStep neighbour, FocusStep end) {
    CView* view = GetFocusChain().Navigate(neighbour);
    return view ? view : GetFocusChain().Navigate(end);
}

}  // namespace

CPageContainer::CPageContainer(CView* parent)
    : CWidget{parent}, animation_{kPageAnimationMs, EaseInCubic, [this](double share) { AnimationStep(share); }} {
    animation_.onEnded = [this] { AnimationEnded(); };
    SetClassTag(ClassTagOf<CPageContainer>());
}

CPageContainer::~CPageContainer() {
    if (animation_.IsRunning()) gPageRefreshAllowed = true;
}

void CPageContainer::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) {
        if (attribute.id == Attr::NavigationMode) {
            mode_ = attribute.As<NavigationMode>();
            if (mode_ > NavigationMode::Column) mode_ = NavigationMode::TabRing;
        }
        if (attribute.id == Attr::TickPeriod) tickTimer_.Start(attribute.Int(), [this] { GetView()->OnTimer(0); });
        if (attribute.id == Attr::ClipChildren) GetView()->SetClipChildren(true);
    }
}

bool CPageContainer::OnKey(KeyActionCode action) {
    if (MoveAlongFocusChain(action)) return true;
    WidgetEvent event{static_cast<WidgetEventCode>(action)};
    Report(event);
    return event.handled;
}

bool CPageContainer::MoveAlongFocusChain(KeyActionCode action) {
    const Ref self{this};
    Ref<CView> target;
    switch (action) {
        case KeyActionCode::Left:
        case KeyActionCode::Up: target = NeighbourOrEnd(FocusStep::Previous, FocusStep::Last); break;
        case KeyActionCode::Right:
        case KeyActionCode::Down:
        case KeyActionCode::Tab: target = NeighbourOrEnd(FocusStep::Next, FocusStep::First); break;
        case KeyActionCode::Home: GetEventLoop().FocusFirstFocusable(); return true;
        case KeyActionCode::End: target = GetFocusChain().Navigate(FocusStep::LastEnabled); break;
        default: break;
    }
    if (!target) return false;
    GetEventLoop().SetFocusView(target.Get());
    // A list around the last item has yet to scroll to it.
    if (action == KeyActionCode::End) OfferKeyToAncestors(*target, action, GetView());
    return true;
}

void CPageContainer::OnEvent(ViewEvent event) {
    CView& view = *GetView();
    if (!view.GetParent()) return;
    if (mode_ == NavigationMode::Through) return view.PostEvent(event);
    switch (event) {
        case ViewEvent::NavigateLeft: return Navigate(event, Direction::Backward);
        case ViewEvent::NavigateRight: return Navigate(event, Direction::Forward);
        case ViewEvent::NavigateUp: return NavigateVertically(event, Direction::Backward);
        case ViewEvent::NavigateDown: return NavigateVertically(event, Direction::Forward);
        case ViewEvent::Tab:
            if (mode_ != NavigationMode::TabRing) return view.PostEvent(event);
            if (view.GetFocusLink()) MoveFocus(Direction::Forward, true);
            return;
        case ViewEvent::FocusGained:
            RememberFocusedChild();
            if (mode_ != NavigationMode::TabRing) view.CycleActiveChild();
            return;
        case ViewEvent::FocusLost:
            // A column around this one forgets its item too.
            if (mode_ == NavigationMode::Column) view.SetFocusLink(nullptr);
            return view.PostEvent(event);
        case ViewEvent::DropDownClosed: view.InvalidateRect(); return view.PostEvent(event);
        default: return;
    }
}

void CPageContainer::NavigateVertically(ViewEvent event, Direction direction) {
    if (mode_ == NavigationMode::Ring || mode_ == NavigationMode::Line || mode_ == NavigationMode::Column)
        return Navigate(event, direction);
    const NavigationMode passingRow =
        direction == Direction::Forward ? NavigationMode::FirstRow : NavigationMode::LastRow;
    if (mode_ == passingRow || mode_ == NavigationMode::MiddleRow) GetView()->PostEvent(event);
}

void CPageContainer::Navigate(ViewEvent event, Direction direction) {
    if (!GetView()->GetFocusLink()) return;
    const bool isWholePage = FindComponentAncestor(*GetView()) == GetRootComponent().GetView();
    const bool wrapsOnlyAsPage =
        mode_ == NavigationMode::Line || mode_ == NavigationMode::Column || mode_ == NavigationMode::ClosedRow;
    const bool wraps = wrapsOnlyAsPage ? isWholePage : mode_ != NavigationMode::TabRing;
    if (MoveFocus(direction, wraps)) return;
    if (!wraps && mode_ != NavigationMode::ClosedRow) GetView()->PostEvent(event);
}

void CPageContainer::StartPageAnimation(PageMotion motion) {
    FinishPageAnimation();
    if (!homeX_) homeX_ = GetView()->GetX();
    motion_ = motion;
    GetView()->SetVisible(true);
    AnimationStep(0);
    animation_.StartAnimation();
    gPageRefreshAllowed = false;
}

void CPageContainer::FinishPageAnimation() {
    if (!animation_.IsRunning()) return;
    animation_.Stop();
    AnimationEnded();
}

void CPageContainer::AnimationStep(double share) {
    CView& view = *GetView();
    if (motion_ == PageMotion::FadeOut) {
        view.SetAlpha(static_cast<uint8_t>(Interpolate(raster::kOpaque, 0, share)));
    } else {
        view.SetX(Interpolate(*homeX_ + view.GetWidth(), *homeX_, share));
    }
}

void CPageContainer::AnimationEnded() {
    CView& view = *GetView();
    if (motion_ == PageMotion::FadeOut) {
        view.SetVisible(false);
        view.SetAlpha(raster::kOpaque);
    } else {
        view.SetX(*homeX_);
    }
    gPageRefreshAllowed = true;
}

void CScrollPageContainer::OnEvent(ViewEvent event) {
    switch (event) {
        case ViewEvent::NavigateLeft:
        case ViewEvent::NavigateUp: MoveFocus(Direction::Backward, true); break;
        case ViewEvent::NavigateRight:
        case ViewEvent::NavigateDown:
        case ViewEvent::Tab: MoveFocus(Direction::Forward, true); break;
        case ViewEvent::FocusGained:
            RememberFocusedChild();
            GetView()->CycleActiveChild();
            break;
        default: break;
    }
}

CVexaSetupPageContainer::CVexaSetupPageContainer(CView* parent) : CPageContainer{parent} {
    SetClassTag(ClassTagOf<CVexaSetupPageContainer>());
}

void CVexaSetupPageContainer::OnEvent(ViewEvent event) {
    if (!GetView()->GetParent()) return;
    switch (event) {
        case ViewEvent::NavigateLeft: return SendToTabRow(KeyActionCode::Left);
        case ViewEvent::NavigateRight: return SendToTabRow(KeyActionCode::Right);
        case ViewEvent::Tab: return GetView()->PostEvent(event);
        case ViewEvent::FocusGained:
            RememberFocusedChild();
            GetView()->CycleActiveChild();
            return ReportFocusedItem();
        default: return;
    }
}

void CVexaSetupPageContainer::SendToTabRow(KeyActionCode action) {
    for (CView& child : GetView()->Children()) {
        if (!WidgetOf<CHorizontalListContainer>(&child)) continue;
        child.OnKey(action);
        return;
    }
}

void CVexaSetupPageContainer::ReportFocusedItem() {
    const CView* item = GetView()->GetFocusLink();
    if (!WidgetOf<CPageContainer>(item)) return;
    while (item->GetFocusLink()) item = item->GetFocusLink();
    // Only widgets enter themselves into the focus links.
    WidgetEvent event{.code = WidgetEventCode::FocusFollowed,
                      .focusedItem = static_cast<CWidget*>(item->GetComponent())->GetBinding()};
    Report(event);
}
