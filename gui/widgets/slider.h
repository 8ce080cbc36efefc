// The progress bar. It takes no input.
#pragma once

#include "gui/widgets/widget.h"

class CSlider final : public CWidget {
public:
    explicit CSlider(CView* parent);

    // The bar moves in whole percent. A total of 0 counts as 100.
    void SetProgress(uint32_t done, uint32_t total);
    int GetBarWidth() const { return barView_->GetWidth(); }

    void ApplyAttributes(const AttributeList& attributes) override;
    // The number is a percentage.
    void SetValue(const WidgetValue& value) override;
    void SetVisualState(VisualState state) override;
    CView* GetContentView() override { return GetView(); }

    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CView* const barView_;
    raster::Color barColor_;
};
