// A round dial with a scale from 0 to 900, two needles and the value as text.
#pragma once

#include <string>

#include "gui/widgets/widget.h"

class CLineChart final : public CWidget {
public:
    explicit CLineChart(CView* parent);

    void SetUnitText(std::u16string_view text);
    CTextLabel& GetLabel() const { return *label_; }
    int GetNeedleAngle() const { return needles_.front()->GetRotation(); }

    void ApplyAttributes(const AttributeList& attributes) override;
    void SetValue(const WidgetValue& value) override;
    CView* GetContentView() override { return GetView(); }

    void OnPaint(raster::Canvas& canvas) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void PaintTick(raster::Canvas& canvas, int degreesFromStart) const;

    const std::array<CView*, 2> needles_;
    CTextLabel* const label_;
    std::u16string unit_;
    int startAngle_ = 0;  // Degrees clockwise from three o'clock.
    int endAngle_ = 0;
};
