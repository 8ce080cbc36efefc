// The clock of the page header: time, date and weekday, and a small button. Activating either commits.
#pragma once

#include "gui/framework/timers.h"
#include "gui/widgets/control.h"

class CButton;

class CClock final : public CControl {
public:
    explicit CClock(CView* parent);

    void Activate() override { CommitNoValue(); }
    void ApplyAttributes(const AttributeList& attributes) override;
    void SetVisualState(VisualState state) override;
    CView* GetContentView() override;
    void RefreshStateColours() override;

    void OnClick(const PointerEvent& event) override;
    void OnHover(const PointerEvent& event) override;
    void OnLeave(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override { return ActivateOrNavigate(action); }

private:
    void PlaceLabels();
    void Tick();

    CButton* const button_;
    CTextLabel* const dateLabel_;
    CTextLabel* const timeLabel_;
    CTextLabel* const weekdayLabel_;
    CallbackTimer timer_;
};
