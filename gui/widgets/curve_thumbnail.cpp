#include "gui/widgets/curve_thumbnail.h"

#include "gui/framework/image_cache.h"
#include "gui/raster/canvas.h"

namespace {

constexpr uint16_t kHistoryFillImage = 1838;
constexpr raster::Color kHistoryLineColor = 0x77FFFFFF;

raster::Point PointAt(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

}  // namespace

void CCurveThumbnail::AppendSample(uint16_t sample) {
    if (samples_.empty()) return;
    samples_.erase(samples_.begin());
    samples_.push_back(sample);
    GetView()->SetNeedsRender();
}

void CCurveThumbnail::SetProfile(const FanProfile& profile) {
    profile_ = profile;
    GetView()->SetNeedsRender();
}

void CCurveThumbnail::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) {
        switch (attribute.id) {
            case Attr::Width: samples_.assign(attribute.Uint(), 0); break;
            case Attr::PlotX: plotX_ = attribute.Int(); break;
            case Attr::PlotY: plotY_ = attribute.Int(); break;
            case Attr::CurveColor: curveColor_ = attribute.Uint(); break;
            case Attr::FanProfile:
                if (const auto* profile = attribute.Pointer<FanProfile>()) profile_ = *profile;
                break;
            case Attr::CurveKind:
                if (const auto* kind = attribute.Pointer<CurveKind>()) kind_ = *kind;
                break;
            default: break;
        }
    }
    GetView()->SetShowImage(true);
}

void CCurveThumbnail::OnPaint(raster::Canvas& canvas) {
    CWidget::OnPaint(canvas);
    kind_.isFanCurve ? PaintFanCurve(canvas) : PaintHistory(canvas);
}

void CCurveThumbnail::PaintFanCurve(raster::Canvas& canvas) const {
    if (profile_.mode > FanMode::FullSpeed) return;
    FanCurve curve = profile_.CurveOf(profile_.mode);
    if (profile_.mode == FanMode::Manual) curve.duties[0] = curve.duties[1];  // Its first point is not the user's.
    const auto heightOf = [&](size_t point) { return plotY_ + static_cast<int>(curve.duties[point]); };

    std::vector line{PointAt(plotX_, innerView_->GetHeight() - plotY_), PointAt(plotX_, heightOf(0))};
    for (size_t point = 0; point < kFanCurvePoints; ++point) {
        line.push_back(PointAt(plotX_ + static_cast<int>(curve.temperatures[point]), heightOf(point)));
    }
    line.push_back(PointAt(GetView()->GetWidth() - plotX_, heightOf(kFanCurvePoints - 1)));
    canvas.DrawPolyline(line, {.color = curveColor_, .antiAlias = true});
}

void CCurveThumbnail::PaintHistory(raster::Canvas& canvas) const {
    if (samples_.empty() || kind_.fullScale == 0) return;
    const int height = GetView()->GetHeight();
    std::vector outline{PointAt(0, height)};
    int x = 0;
    for (const uint16_t sample : samples_) outline.push_back(PointAt(x++, height - height * sample / kind_.fullScale));
    outline.push_back(PointAt(x - 1, height));

    const raster::Bitmap& fill = GetImageCache().LoadImageByFile(styles_[Look::Normal].image.file, kHistoryFillImage);
    canvas.Save();
    canvas.ClipPolygon(outline);
    canvas.DrawBitmapRect(fill, fill.Bounds(), raster::IntRect::OfSize(GetView()->GetWidth(), height));
    canvas.Restore();
    canvas.DrawPolyline(std::span{outline}.subspan(1, samples_.size()),
                        {.color = kHistoryLineColor, .antiAlias = true});
}
