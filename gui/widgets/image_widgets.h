// Widgets that show a picture for each look: a plain one, one with a caption and one that is a button.
#pragma once

#include "gui/widgets/control.h"

class CStateImage : public CControl {
public:
    explicit CStateImage(CView* parent);

    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return baseLayer_; }
    void RefreshStateColours() override;

    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    CView* const baseLayer_;
    CView* const hoverLayer_;
};

class CImageLabel final : public CStateImage {
public:
    explicit CImageLabel(CView* parent);

    CTextLabel& GetLabel() const { return *label_; }

    void ApplyAttributes(const AttributeList& attributes) override;
    void SetValue(const WidgetValue& value) override;

private:
    static constexpr int kCentred = -1;

    CTextLabel* const label_;
    int labelX_ = kCentred;
    int labelY_ = kCentred;
};

// All its pictures lie in the normal look's file. Unselected it uses those of the normal and the focused look, and
// selected those of the hover and the hover-focused look.
class CImageButton final : public CStateImage {
public:
    using CStateImage::CStateImage;

    void SetSelected(bool selected);
    bool IsSelected() const { return selected_; }

    void Activate() override;
    void RefreshStateColours() override;

    void OnClick(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override { return ActivateOrNavigate(action); }

private:
    void ShowPictureOf(Look look, CView& layer) const;

    bool selected_ = false;
};
