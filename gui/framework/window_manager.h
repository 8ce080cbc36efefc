// Turns pointer reports into the press, release, click, drag, hover and leave events of views.
#pragma once

#include <optional>
#include <vector>

#include "gui/framework/focus_chain.h"

class CWindowManager final : public PointerListener, public KeyListener {
public:
    CWindowManager();

    // The root view is the tree that is hit-tested. Earlier ones wait on the window stack.
    CView* GetRootView() const { return rootView_; }
    void PushWindow(CView* rootView);
    void PopWindow();
    void ClearWindows();

    CFocusChain& GetFocusChain() { return focusChain_; }
    CView* GetPressedView() const { return pressedView_; }
    CView* GetHoveredView() const { return hoveredView_; }
    void SetDisabled(bool disabled) { disabled_ = disabled; }

    void PointerMove(int x, int y) override;
    void PrimaryDown(int x, int y) override;
    void PrimaryUp(int x, int y) override;
    void SecondaryDown(int x, int y) override;
    void SecondaryUp(int x, int y) override { SecondaryDown(x, y); }
    void ThirdDown(int x, int y) override;
    void ForgetHover() override { hoveredView_ = nullptr; }
    // Releases the pressed view without a click.
    void CancelPress();

    // As a key listener, it sends every key to one view and passes the focus chain by.
    void SetKeyView(CView* view) { keyView_ = view; }
    void OnKeyAction(KeyActionCode action) override;

private:
    struct PressPoint {
        int x;
        int y;
    };

    bool TakesInput() const { return !disabled_ && rootView_; }
    Ref<CView> ViewAt(int x, int y) const;
    void Release(int x, int y, bool click);

    CFocusChain focusChain_;
    std::vector<Weak<CView>> windowStack_;
    Weak<CView> rootView_;
    Weak<CView> pressedView_;
    Weak<CView> hoveredView_;
    Weak<CView> keyView_;
    std::optional<PressPoint> pressPoint_;
    bool disabled_ = false;
};

CWindowManager& GetWindowManager();
