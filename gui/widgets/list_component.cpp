#include "gui/widgets/list_component.h"

#include <algorithm>

#include "gui/framework/deferred_updates.h"

namespace {

constexpr int kBarFromRight = 10;
constexpr int kBarWidth = 3;
constexpr int kFallbackThumbLength = 10;

}  // namespace

CListComponent::CListComponent(CView* parent, DragAxis axis)
    : CComponent{parent}, fling_{axis}, thumb_{Create<CView>(GetView())} {
    CView& view = *GetView();
    view.SetClipChildren(true);
    view.SetHitTestable(true);
    thumb_->SetBackgroundColor(raster::kWhite);
}

void CListComponent::AddItem(CView& scrolled) {
    fling_.Target().view = &scrolled;
    UpdateLimits();
    Watch(scrolled, kWidthChanged | kHeightChanged, *this, [this] { FollowContentSize(); });
    if (fling_.Target().axis != DragAxis::Vertical) return;
    Watch(scrolled, kYChanged | kHeightChanged, *this, [this] { PlaceThumb(); });
}

void CListComponent::UpdateLimits() {
    DragTarget& target = fling_.Target();
    if (!target.view) return;
    target.x = {GetView()->GetWidth() - target.view->GetWidth(), 0};
    target.y = {GetView()->GetHeight() - target.view->GetHeight(), 0};
    PlaceThumb();
}

// Content that has shrunk must not stay scrolled beyond its end.
void CListComponent::FollowContentSize() {
    UpdateLimits();
    const DragTarget& target = fling_.Target();
    if (target.view) target.MoveTo(target.view->GetX(), target.view->GetY());
}

raster::IntRect CListComponent::ThumbRect() {
    const DragTarget& target = fling_.Target();
    const int height = GetView()->GetHeight();
    if (height <= 0) return {};
    if (!target.view || target.axis != DragAxis::Vertical || target.view->GetHeight() <= height) return {};

    const int contentHeight = target.view->GetHeight();
    int length = height - (contentHeight - height) * height / contentHeight;
    if (length == 0) length = kFallbackThumbLength;
    const int top = std::min(-(target.view->GetY() * height / contentHeight), height - length);
    return raster::IntRect::At(GetView()->GetWidth() - kBarFromRight, top, kBarWidth, length);
}

void CListComponent::PlaceThumb() {
    const raster::IntRect rect = ThumbRect();
    if (rect == thumb_->GetScreenRect().Offset(-GetView()->GetScreenX(), -GetView()->GetScreenY())) return;
    thumb_->SetPosition(rect.left, rect.top);
    thumb_->SetSize(rect.Width(), rect.Height());
}

void CListComponent::OnRelease(const PointerEvent& event) {
    fling_.FlingOnRelease();
    CComponent::OnRelease(event);
}

void CListComponent::OnEvent(ViewEvent event) {
    switch (event) {
        case ViewEvent::Collapse:
        case ViewEvent::Expand:
        case ViewEvent::Hover:
        case ViewEvent::Leave:
        case ViewEvent::DropDownClosed: break;
        default: GetView()->PostEvent(event); break;
    }
}
