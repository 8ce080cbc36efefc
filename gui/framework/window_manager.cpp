#include "gui/framework/window_manager.h"

#include <cstdlib>

namespace {

// A release this close to the press, with no movement reported in between, is a click.
constexpr int kClickSlop = 20;

PointerEvent EventFor(const CView& view, int x, int y, CView* target) {
    return {x - view.GetScreenX(), y - view.GetScreenY(), target};
}

}  // namespace

CWindowManager& GetWindowManager() {
    static CWindowManager& manager = *new CWindowManager;
    return manager;
}

CWindowManager::CWindowManager() {
    GetEventLoop().AddPointerListener(*this);
    GetEventLoop().AddKeyListener(focusChain_);
}

void CWindowManager::PushWindow(CView* rootView) { windowStack_.push_back(std::exchange(rootView_, rootView)); }

void CWindowManager::PopWindow() {
    if (windowStack_.empty()) return ClearWindows();
    rootView_ = windowStack_.back();
    windowStack_.pop_back();
}

void CWindowManager::ClearWindows() {
    windowStack_.clear();
    rootView_ = nullptr;
}

Ref<CView> CWindowManager::ViewAt(int x, int y) const {
    if (!TakesInput()) return nullptr;
    SettleLayoutAround(*rootView_);
    return rootView_->HitTest(x, y, true);
}

void CWindowManager::PointerMove(int x, int y) {
    pressPoint_.reset();
    if (!TakesInput()) return;
    const Ref<CView> hit = ViewAt(x, y);
    if (hoveredView_ && hoveredView_ != hit.Get()) {
        const Ref<CView> left{std::exchange(hoveredView_, nullptr)};
        left->OnLeave(EventFor(*left, x, y, left.Get()));
    }
    if (const Ref<CView> pressed{pressedView_}) {
        pressed->OnDrag(EventFor(*pressed, x, y, hit.Get()));
    } else if (hit) {
        hoveredView_ = hit.Get();
        hit->OnHover(EventFor(*hit, x, y, hit.Get()));
    }
}

void CWindowManager::PrimaryDown(int x, int y) {
    const Ref<CView> hit = ViewAt(x, y);
    if (!hit) return;
    pressedView_ = hit.Get();
    pressPoint_ = {x, y};
    hit->OnPress(EventFor(*hit, x, y, hit.Get()));
}

void CWindowManager::PrimaryUp(int x, int y) {
    const auto press = pressPoint_;
    Release(x, y, press && std::abs(x - press->x) <= kClickSlop && std::abs(y - press->y) <= kClickSlop);
    pressPoint_.reset();
}

void CWindowManager::CancelPress() {
    pressPoint_.reset();
    Release(0, 0, false);
}

void CWindowManager::Release(int x, int y, bool click) {
    if (!TakesInput() || !pressedView_) return;
    const Ref<CView> hit = ViewAt(x, y);
    const Ref<CView> pressed{std::exchange(pressedView_, nullptr)};
    const Ref<CView> focused{focusChain_.GetFocusedView()};
    const bool focusIsElsewhere = focused && focused.Get() != pressed.Get();
    if (focusIsElsewhere) focused->OnReleaseOutside(EventFor(hit ? *hit : *focused, x, y, hit.Get()));
    click = click && pressPoint_;  // A dialog that came between, as for a refused input, has cancelled the press.
    pressed->OnRelease(EventFor(*pressed, x, y, hit.Get()));

    // Any of the handlers may have closed the page, and what is gone from the screen cannot be clicked.
    const auto stillShown = [&] { return rootView_ && rootView_->Holds(pressed.Get()); };
    if (click && focusIsElsewhere && stillShown()) focusChain_.SetFocus(pressed.Get());
    if (click && stillShown()) pressed->OnClick(EventFor(*pressed, x, y, hit.Get()));
}

// No view answers the secondary button, but the one under it counts as pressed until the primary button is released.
void CWindowManager::SecondaryDown(int x, int y) {
    if (const Ref<CView> hit = ViewAt(x, y)) pressedView_ = hit.Get();
}

void CWindowManager::ThirdDown(int x, int y) {
    if (const Ref<CView> hit = ViewAt(x, y)) hit->OnThirdButton(EventFor(*hit, x, y, hit.Get()));
}

void CWindowManager::OnKeyAction(KeyActionCode action) {
    if (keyView_) keyView_->OnKey(action);
}
