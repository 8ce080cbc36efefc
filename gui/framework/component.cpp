#include "gui/framework/component.h"

CComponent::CComponent(CView* parent, AnnounceLater) : view_{Create<CView>(parent)} { view_->component_ = this; }

CComponent::CComponent(CView* parent) : CComponent{parent, AnnounceLater{}} { AnnounceView(); }

void CComponent::AnnounceView() {
    if (CView* parent = view_->GetParent()) parent->NotifyChildAdded(view_);
}

void CComponent::PassUp(void (CView::*handler)(const PointerEvent&), const PointerEvent& event) {
    if (CView* parent = view_->GetParent()) (parent->*handler)(event);
}

void CComponent::OnPress(const PointerEvent& event) { PassUp(&CView::OnPress, event); }
void CComponent::OnRelease(const PointerEvent& event) { PassUp(&CView::OnRelease, event); }
void CComponent::OnReleaseOutside(const PointerEvent& event) { PassUp(&CView::OnReleaseOutside, event); }
void CComponent::OnClick(const PointerEvent& event) { PassUp(&CView::OnClick, event); }
void CComponent::OnThirdButton(const PointerEvent& event) { PassUp(&CView::OnThirdButton, event); }
void CComponent::OnHover(const PointerEvent& event) { PassUp(&CView::OnHover, event); }
void CComponent::OnLeave(const PointerEvent& event) { PassUp(&CView::OnLeave, event); }
