// A divider line, and the component that draws it.
#pragma once

#include "gui/widgets/widget.h"

enum class SeparatorStyle : uint8_t { Hairline = 0, Bar = 1, GlowRight = 4, GlowLeft = 5, GlowCentre = 6 };

// Draws in its view's foreground colour.
class CSeparatorDrawable final : public CComponent {
public:
    explicit CSeparatorDrawable(CView* parent);

    void SetStyle(SeparatorStyle style, bool vertical);
    void OnPaint(raster::Canvas& canvas) override;

private:
    SeparatorStyle style_ = SeparatorStyle::Bar;
    bool vertical_ = false;
};

class CSeparator final : public CWidget {
public:
    explicit CSeparator(CView* parent);

    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return drawable_->GetView(); }

    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CSeparatorDrawable* const drawable_;
};
