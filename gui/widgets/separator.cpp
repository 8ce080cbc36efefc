#include "gui/widgets/separator.h"

#include "gui/raster/canvas.h"

namespace {

constexpr int kLineHeight = 2;

raster::Point PointAt(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

raster::RadialGradient Glow(int centreX, int centreY, int radius, raster::Color inner, raster::Color outer) {
    return {PointAt(centreX, centreY), static_cast<float>(radius), inner, outer};
}

}  // namespace

CSeparatorDrawable::CSeparatorDrawable(CView* parent) : CComponent{parent} { GetView()->SetDrawsContent(true); }

void CSeparatorDrawable::SetStyle(SeparatorStyle style, bool vertical) {
    style_ = style;
    vertical_ = vertical;
    GetView()->SetNeedsRender();
}

void CSeparatorDrawable::OnPaint(raster::Canvas& canvas) {
    const int width = GetView()->GetWidth();
    const int height = GetView()->GetHeight();
    const raster::Color color = GetView()->GetForegroundColor();
    raster::IntRect area = raster::IntRect::OfSize(width, height);
    raster::Paint paint{.color = color};
    switch (style_) {
        case SeparatorStyle::Hairline: vertical_ ? area.left = width - 1 : area.top = height - 1; break;
        case SeparatorStyle::Bar: break;
        case SeparatorStyle::GlowRight: paint.gradient = Glow(width, height / 2, width, color, 0); break;
        case SeparatorStyle::GlowLeft:
            paint.gradient = Glow(0, height / 2, width, color, raster::WithAlpha(color, 0));
            break;
        case SeparatorStyle::GlowCentre: paint.gradient = Glow(width / 2, height / 2, width / 2, color, 0); break;
        default: return;
    }
    canvas.DrawRect(area, paint);
}

CSeparator::CSeparator(CView* parent) : CWidget{parent}, drawable_{Create<CSeparatorDrawable>(innerView_)} {}

void CSeparator::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    const raster::Color color = styles_[Look::Normal].foreground;
    drawable_->GetView()->SetForegroundColor(color != 0 ? color : raster::kWhite);
}

void CSeparator::OnWidthChanged() {
    CWidget::OnWidthChanged();
    drawable_->GetView()->SetWidth(innerView_->GetWidth());
}

void CSeparator::OnHeightChanged() {
    CWidget::OnHeightChanged();
    drawable_->GetView()->SetHeight(kLineHeight);
    drawable_->GetView()->SetY(innerView_->GetHeight() / 2);
}
