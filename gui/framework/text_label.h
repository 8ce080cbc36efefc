// The component that draws every text of the graphical front end.
#pragma once

#include <optional>
#include <string_view>

#include "gui/framework/component.h"
#include "gui/framework/text_box.h"

// The text has the view's foreground colour, and a shadow while the view's drawShadow switch is on.
class CTextLabel : public CComponent {
public:
    explicit CTextLabel(CView* parent);

    // Copies the text, and fits the view to it as the view's autoSize, autoHeight or autoWidth asks.
    void SetLabelText(std::u16string_view text);
    // Without its colour escapes.
    std::u16string_view GetText() const { return box_.GetShownText(); }

    // Every setter repaints. None resizes the view: the next SetLabelText does.
    int GetFontSize() const { return fontSize_; }
    void SetFontSize(int pixels) { Set(fontSize_, pixels); }
    void SetFont(const std::optional<EFI_GUID>& key) { Set(fontKey_, key); }
    Align GetHAlign() const { return box_.hAlign; }
    Align GetVAlign() const { return box_.vAlign; }
    void SetHAlign(Align align) { Set(box_.hAlign, align); }
    void SetVAlign(Align align) { Set(box_.vAlign, align); }
    void SetMultiLine(bool on) { Set(box_.multiLine, on); }
    // Off, lines break between any two characters.
    void SetWordWrap(bool on) { Set(box_.wordWrap, on); }
    // A line is fontSize * factor + added pixels high.
    void SetSpacing(float factor, float added);
    void SetPadding(int x, int y);
    void SetLeftOffset(int pixels) { Set(leftOffset_, pixels); }
    void SetRightInset(int pixels) { Set(rightInset_, pixels); }
    void SetShadow(int offset, raster::Color color);
    // 0 switches the blur off.
    void SetBlurRadius(int pixels) { Set(blurRadius_, pixels); }
    void SetCaretOn(bool on) { Set(caretOn_, on); }
    size_t GetCaretIndex() const { return caretIndex_; }
    void SetCaretIndex(size_t index) { Set(caretIndex_, index); }

    // The text laid out for the view as it is now. Use it at once: it holds the session's typeface.
    const CTextBox& GetTextBox();
    // The width of a text in this label's font.
    int MeasureText(std::u16string_view text) const;

    void OnPaint(raster::Canvas& canvas) override;
    // Rasterises the glyphs of the text into the typeface's cache.
    void PrepareToPaint() override;
    // The same for a text that the label is yet to show.
    void PrepareText(std::u16string_view text);

private:
    template <typename T>
    void Set(T& field, const T& value) {
        field = value;
        GetView()->SetNeedsRender();
    }
    raster::Paint MakePaint() const;
    void PrepareBox(int width, int height);
    int FittingWidth() const;
    int FittingHeight(int width);
    int ShadowRoom() const;
    void DrawTextShadow(raster::Canvas& canvas) const;

    CTextBox box_;
    std::optional<EFI_GUID> fontKey_;
    int fontSize_ = 18;
    int padX_ = 0;
    int padY_ = 0;
    int leftOffset_ = 0;
    int rightInset_ = 0;
    int blurRadius_ = 0;
    int shadowOffset_ = 4;
    raster::Color shadowColor_ = raster::kBlack;
    size_t caretIndex_ = 0;
    bool caretOn_ = false;
};
