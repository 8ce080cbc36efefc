// A row-like button with a side action at its right end, such as a shortcut that can be followed or removed.
#pragma once

#include "gui/widgets/button.h"

class CLayeredButton final : public CCaptionedWidget {
public:
    // The numbers that it commits.
    static constexpr uint64_t kSideAction = 0;  // A click on the indicator, or Delete.
    static constexpr uint64_t kMainAction = 3;  // The third button, or F4.

    explicit CLayeredButton(CView* parent);

    void Activate() override;
    void ApplyAttributes(const AttributeList& attributes) override;
    void SetValue(const WidgetValue& value) override;
    void RefreshStateColours() override;

    void OnClick(const PointerEvent& event) override;
    void OnThirdButton(const PointerEvent& event) override;
    void OnHover(const PointerEvent& event) override;
    void OnLeave(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override;
    void OnFocusLost() override;

private:
    void Commit(uint64_t action) { ReportIfInteractive(WidgetEventCode::Committed, WidgetValue::OfNumber(action)); }
    bool IsInActionZone(const PointerEvent& event) const;
    bool IsOverIndicator(const PointerEvent& event) const;
    void RefreshIndicator();

    CView* const indicatorView_;
    uint16_t indicatorImage_ = 0;
    uint16_t hoverIndicatorImage_ = 0;
    bool overIndicator_ = false;
};
