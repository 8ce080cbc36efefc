// A panel that slides in when the pointer reaches its top right corner, and out when it leaves to the left.
#pragma once

#include "gui/widgets/widget.h"

class CScrollContainer final : public CWidget {
public:
    explicit CScrollContainer(CView* parent);

    // From the start of an opening to the start of the next closing.
    bool IsOpen() const { return open_; }

    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return panelView_; }

    void OnHover(const PointerEvent& event) override;
    void OnLeave(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override;
    void OnEvent(ViewEvent event) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void StartSlide(bool open);
    void SlideStep(double eased);
    void EndSlide();

    CView* const panelView_;
    CLayout* const layout_;
    CAnimationListenerAdapter slide_;
    int homeX_ = 0;
    bool open_ = false;
};
