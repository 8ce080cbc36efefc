// The two-state switch. It only asks for the other state, and shows it once its owner has set the value.
#pragma once

#include <array>

#include "gui/widgets/control.h"

// Values of Attr::LegendKind.
enum class LegendKind : uint8_t { None, OnOff, FanControl };

class CSwitch final : public CControl {
public:
    explicit CSwitch(CView* parent);

    bool IsOn() const { return on_; }

    void Activate() override;
    void ApplyAttributes(const AttributeList& attributes) override;
    void SetValue(const WidgetValue& value) override;
    CView* GetContentView() override { return switchView_; }
    void RefreshStateColours() override;

    void OnClick(const PointerEvent& event) override;
    void OnHover(const PointerEvent& event) override;
    void OnLeave(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override { return ActivateOrNavigate(action); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    struct Face {
        ImageRef on;
        ImageRef off;
    };

    void CommitSwitch(bool requested);
    void MakeLegends(std::u16string_view on, std::u16string_view off);

    CView* const switchView_;
    const std::array<CTextLabel*, 2> legends_;  // Left and right.
    std::array<Face, kLookCount> faces_;
    LegendKind legendKind_ = LegendKind::OnOff;
    bool on_ = false;
};
