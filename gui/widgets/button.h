// The push button: a text and perhaps an icon, with a picture and colours for each look.
#pragma once

#include <string_view>

#include "gui/widgets/control.h"

// Values of Attr::IconLayout.
enum class IconLayout : uint8_t { None, Left, Right, Above };

// What the button and the layered button share: an icon view, and a label on a view that shows the look's picture.
class CCaptionedWidget : public CControl {
public:
    CTextLabel& GetLabel() const { return *label_; }

    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return textView_; }

    void OnWidthChanged() override;
    void OnHeightChanged() override;
    void RefreshActive() override;

protected:
    explicit CCaptionedWidget(CView* parent);

    // For a text view that sizes itself: sets the text, and makes the widget just wide enough for it and the icon.
    void FitAroundText(std::u16string_view text);
    void PlaceIconBesideText();
    // An active widget without the focus wears a faint form of the focused look, also under the pointer that chose it.
    bool IsOnlyActive() const {
        return active_ && (CurrentOrPressedLook() == Look::Normal || CurrentOrPressedLook() == Look::Hover);
    }
    void ShowLook(Look look, raster::Color textColor, const ImageRef& icon);

    CView* const iconView_;
    CView* const textView_;
    CTextLabel* const label_;
    IconLayout iconLayout_ = IconLayout::None;
    int textWidth_ = 200;

private:
    void ApplyCaptionAttribute(const Attribute& attribute);
    void ShowBackground(Look look);

    raster::Color labelBackground_ = 0;
    raster::Color focusedLabelBackground_ = 0;
};

class CButton final : public CCaptionedWidget {
public:
    explicit CButton(CView* parent);

    // Shows a text without a value.
    void SetButtonText(std::u16string_view text);

    void Activate() override;
    void ApplyAttributes(const AttributeList& attributes) override;
    void SetValue(const WidgetValue& value) override;
    void RefreshStateColours() override;

    void OnClick(const PointerEvent& event) override;
    void OnHover(const PointerEvent& event) override;
    void OnLeave(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override { return ActivateOrNavigate(action); }
    void OnFocusGained() override;
    void OnFocusLost() override;

private:
    void CommitButton();
    void LayOutIconAbove(std::u16string_view text);
    void LayOutInOwnWidth(std::u16string_view text);
    void LayOutTextOnly(std::u16string_view text);

    std::optional<int> roomForText_;
    bool activateOnFocus_ = false;
    bool commitWhenNotFocusable_ = false;
    bool reportHover_ = false;
};
