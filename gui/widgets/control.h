// The base of the widgets whose look follows their state, the focus and the pointer.
#pragma once

#include "gui/widgets/widget.h"

class CControl : public CWidget {
public:
    using CWidget::CWidget;

    void SetVisualState(VisualState state) override;
    void OnHover(const PointerEvent& event) override { BeginHover(event); }
    void OnLeave(const PointerEvent& event) override { EndHover(event); }
    void OnFocusGained() override;
    void OnFocusLost() override;

protected:
    // The keys of a control that Enter activates.
    bool ActivateOrNavigate(KeyActionCode action);
};
