// A picture that changes to another with a short animation.
#pragma once

#include "gui/widgets/control.h"

enum class TransitionMode : uint8_t {
    Slide,  // The new picture comes in from the right while the old one fades.
    Wipe,   // The new picture grows from no width.
};

class CTransitionImage final : public CControl {
public:
    explicit CTransitionImage(CView* parent);

    // The picture to show from now on, and the one that the next transition leads away from.
    void SetTransitionImage(uint16_t index);
    void SetOutgoingImage(uint16_t index);
    void SetMode(TransitionMode mode) { mode_ = mode; }
    // A transition that is still running is finished first.
    void StartTransition();
    bool IsRunning() const { return animation_.IsRunning(); }

    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return GetView(); }
    void RefreshStateColours() override;

    void OnClick(const PointerEvent& event) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void Step(double progress);
    void ComeToRest();

    CView* const lowerLayer_;
    CView* const upperLayer_;
    CAnimationListenerAdapter animation_;
    TransitionMode mode_ = TransitionMode::Slide;
};
