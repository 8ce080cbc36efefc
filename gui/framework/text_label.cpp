/*
 * Keeps one text box in step with the view that shows it. The setters store a value and ask for a
 * repaint, while the view's size, the paint and the caret reach the box only through PrepareBox.
 * Fitting a height, laying out and painting therefore begin with PrepareBox, since the box may
 * still hold an earlier size or font. The shadow and the glyph warm-up draw with copies of the
 * box.
 */
#include "gui/framework/text_label.h"

#include "gui/framework/fonts.h"

namespace {

constexpr float kDefaultLineGap = 4;
// Room for the descenders of the last line.
constexpr int kFitSlack = 4;
// The shadow is blurred by, and shifted by, its offset less this.
constexpr int kShadowShortfall = 2;

}  // namespace

CTextLabel::CTextLabel(CView* parent) : CComponent{parent} {
    box_.vAlign = Align::Center;
    box_.spacingAdd = kDefaultLineGap;
    GetView()->SetDrawsContent(true);
}

void CTextLabel::SetSpacing(float factor, float added) {
    box_.spacingMul = factor;
    Set(box_.spacingAdd, added);
}

void CTextLabel::SetPadding(int x, int y) {
    padX_ = x;
    Set(padY_, y);
}

void CTextLabel::SetShadow(int offset, raster::Color color) {
    shadowOffset_ = offset;
    Set(shadowColor_, color);
}

void CTextLabel::SetLabelText(std::u16string_view text) {
    if (text.empty() && GetText().empty()) return;
    box_.SetBoxText(text);

    CView& view = *GetView();
    if (view.GetAutoSize()) {
        // The height is measured for the parent's width, if it has one, and otherwise for the
        // text's own.
        const int width = FittingWidth();
        const int parentWidth = view.GetParent() ? view.GetParent()->GetWidth() : 0;
        view.SetHeight(FittingHeight(parentWidth > 0 ? parentWidth : width));
        view.SetWidth(width);
    } else if (view.GetAutoHeight()) {
        view.SetHeight(FittingHeight(view.GetWidth()));
    } else if (view.GetAutoWidth()) {
        view.SetWidth(FittingWidth());
    }
    view.SetNeedsRender();
}

int CTextLabel::ShadowRoom() const { return GetView()->GetDrawShadow() ? 2 * shadowOffset_ : 0; }

int CTextLabel::FittingWidth() const { return 2 * padX_ + MeasureText(GetText()) + rightInset_ + ShadowRoom(); }

// The box gets no height here, as that is what is sought, so drawing must prepare it again. One
// line at the default size and spacing is 18 + 4 = 22 pixels, which gives 26 without padding or
// shadow.
int CTextLabel::FittingHeight(int width) {
    PrepareBox(width, 0);
    return static_cast<int>(box_.TextHeight()) + 2 * padY_ + kFitSlack + ShadowRoom();
}

raster::Paint CTextLabel::MakePaint() const {
    const CView& view = *GetView();
    raster::Paint paint{.color = view.GetForegroundColor(), .antiAlias = true, .typeface = &FindTypeface(fontKey_)};
    if (fontSize_ > 0) paint.textSize = fontSize_;
    // The view's user data selects the blur style, so on a label's view it cannot carry anything
    // else.
    paint.blur = {blurRadius_, static_cast<raster::BlurStyle>(view.GetUserData().value)};
    return paint;
}

int CTextLabel::MeasureText(std::u16string_view text) const { return ::MeasureText(text, MakePaint()); }

void CTextLabel::PrepareBox(int width, int height) {
    // The left offset shifts the box without narrowing it: width 200, padding 10, offset 5 and
    // right inset 20 give a box that starts at 15 and is 160 wide.
    box_.box = raster::IntRect::At(leftOffset_ + padX_, padY_, width - 2 * padX_ - rightInset_, height - 2 * padY_);
    box_.paint = MakePaint();
    box_.caret = caretOn_ ? std::optional{caretIndex_} : std::nullopt;
}

const CTextBox& CTextLabel::GetTextBox() {
    PrepareBox(GetView()->GetWidth(), GetView()->GetHeight());
    box_.LayOutLines();
    return box_;
}

void CTextLabel::OnPaint(raster::Canvas& canvas) {
    if (GetText().empty() && !caretOn_) return;
    PrepareBox(GetView()->GetWidth(), GetView()->GetHeight());
    if (GetView()->GetDrawShadow()) DrawTextShadow(canvas);
    box_.DrawTextBox(canvas);
}

void CTextLabel::PrepareToPaint() { PrepareText(GetText()); }

void CTextLabel::PrepareText(std::u16string_view text) {
    PrepareBox(GetView()->GetWidth(), GetView()->GetHeight());
    // The copy takes the new text, so the label keeps its own, and a text that points into box_,
    // as PrepareToPaint passes, stays valid.
    CTextBox box = box_;
    box.SetBoxText(text);
    // Glyphs are cached by the pen's fraction of a pixel, and every line starts on a whole pixel, so painting onto one
    // spare pixel leaves in the cache the glyphs that painting the view will look for.
    raster::Bitmap nowhere;
    nowhere.Allocate(1, 1);
    raster::Canvas canvas{nowhere};
    box.DrawTextBox(canvas);
}

void CTextLabel::DrawTextShadow(raster::Canvas& canvas) const {
    const int distance = shadowOffset_ - kShadowShortfall;
    CTextBox shadow = box_;
    shadow.box = shadow.box.Offset(distance, distance);
    shadow.paint.color = shadowColor_;
    shadow.paint.blur = {distance};
    shadow.useColorEscapes = false;
    shadow.DrawTextBox(canvas);
}
