#include "gui/widgets/image_window.h"

#include <algorithm>

#include "gui/framework/display.h"
#include "uefi/base/pool.h"
#include "uefi/vendor/hosted_window.h"

namespace {

constexpr raster::Color kFrameColour = 0xFFF08040;
constexpr raster::Color kEmptyColour = 0xFFEFEFEF;
constexpr int kBorder = 2;
constexpr int kAreaHeightsPerBand = 5;

int ToCoordinate(uint32_t value) { return static_cast<int>(std::min<uint32_t>(value, raster::Bitmap::kMaxSide)); }

int KeepOnScreen(int position, int length, int screenLength) {
    return position < 0 ? 0 : std::min(position, screenLength - length);
}

}  // namespace

CImageWindow::CImageWindow(CView* parent, HostedWindowProtocol& tool)
    : CWidget{parent}, tool_{tool}, pictureView_{Create<CView>(innerView_)} {
    GetView()->SetBackgroundColor(kFrameColour);
    GetView()->SetFocusable(true);
    pictureView_->SetBackgroundColor(kEmptyColour);
    pictureView_->SetFocusable(true);
    pictureView_->SetHitTestable(true);
}

size_t CImageWindow::FollowArea() {
    uint32_t areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    tool_.GetAreaPosition(&tool_, 0, &areaY, &areaX);
    tool_.GetAreaSize(&tool_, &areaWidth, &areaHeight);
    const int width = ToCoordinate(areaWidth);
    const int height = ToCoordinate(areaHeight);
    if (height != 0) titleBand_ = height / kAreaHeightsPerBand;

    CView& view = *GetView();
    // During a drag the tool still has the old position.
    if (!IsDragging()) view.SetPosition(ToCoordinate(areaX) - kBorder, ToCoordinate(areaY) - titleBand_);
    if (view.GetWidth() != width + 2 * kBorder) view.SetWidth(width + 2 * kBorder);
    if (view.GetHeight() != titleBand_ + height + kBorder) view.SetHeight(titleBand_ + height + kBorder);
    return size_t{areaWidth} * areaHeight * sizeof(raster::Pixel);
}

void CImageWindow::UpdateHostWindowImage(ByteView pixels) {
    FollowArea();
    ShowPixels(pixels);
}

void CImageWindow::UpdateHostWindowImage() {
    const size_t size = FollowArea();
    void* buffer = AllocateZeroPool(size);
    if (!buffer) return;
    tool_.GetPixels(&tool_, &buffer);
    const Pool<uint8_t> pixels{static_cast<uint8_t*>(buffer)};
    if (pixels) ShowPixels({pixels.Get(), size});
}

void CImageWindow::ShowPixels(ByteView pixels) {
    auto opaque = TryAllocateBytes(pixels.size());
    if (!opaque) return;
    // To Graphics Output the fourth byte means nothing, so a tool leaves anything there.
    CopyBytes(*opaque, pixels);
    for (size_t i = sizeof(raster::Pixel) - 1; i < opaque->size(); i += sizeof(raster::Pixel))
        (*opaque)[i] = raster::kOpaque;
    pictureView_->SetShowImage(true);
    pictureView_->SetImageFromPixels(*opaque, HostedWindowProtocol::kGuid);
}

void CImageWindow::OnPress(const PointerEvent& event) {
    pressed_ = true;
    SetGestureMode(event.target == GetView() ? GestureMode::Move : GestureMode::None);
    CWidget::OnPress(event);
}

void CImageWindow::OnRelease(const PointerEvent& event) {
    CWidget::OnRelease(event);
    pressed_ = false;
    SetGestureMode(GestureMode::None);

    CView& view = *GetView();
    const CDisplay& display = GetDisplay();
    if (display.GetWidth() != 0 && display.GetHeight() != 0) {
        view.SetPosition(KeepOnScreen(view.GetX(), view.GetWidth(), display.GetWidth()),
                         KeepOnScreen(view.GetY(), view.GetHeight(), display.GetHeight()));
    }
    tool_.SetAreaPosition(&tool_, 0, static_cast<uint32_t>(std::max(0, pictureView_->GetScreenY())),
                          static_cast<uint32_t>(std::max(0, pictureView_->GetScreenX())));
}

void CImageWindow::OnWidthChanged() {
    CWidget::OnWidthChanged();
    pictureView_->SetX(kBorder);
    pictureView_->SetWidth(innerView_->GetWidth() - 2 * kBorder);
}

void CImageWindow::OnHeightChanged() {
    CWidget::OnHeightChanged();
    pictureView_->SetY(titleBand_);
    pictureView_->SetHeight(innerView_->GetHeight() - kBorder - titleBand_);
}
