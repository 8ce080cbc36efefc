#include "frontend/dashboard/tuning_carousel.h"

#include "frontend/dashboard/brisk_parts.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "gui/widgets/transition_image.h"
#include "resources/picture_ids.h"
#include "resources/theme.h"

namespace {

using Style = BriskStyle;

struct ModeLook {
    Str name;
    uint32_t colour;
    Picture bars;
    Picture dial;
};

constexpr ModeLook kModeLooks[] = {
    {Str::PowerSavingMode, theme::kGood, Picture::PowerSavingBars, Picture::PowerSavingDial},
    {Str::NormalMode, theme::kText, Picture::NormalBars, Picture::NormalDial},
    {Str::OptimalMode, theme::kDanger, Picture::OptimalBars, Picture::OptimalDial},
    {Str::CustomizedMode, theme::kAccent, Picture::CustomizedBars, Picture::CustomizedDial},
};

TuningMode gTuningMode = TuningMode::Normal;
std::optional<TuningMode> gShownTuningMode;
bool gModeWasTurned = false;

const ModeLook& LookOf(TuningMode mode) { return kModeLooks[static_cast<size_t>(mode)]; }

void ShowModeName(const ModeLook& look) {
    PageNode& button = BriskNode(Style::ModeButton);
    button.model.payload.textId = look.name;
    if (button.widget) {
        for (const Look state : {Look::Normal, Look::Focused, Look::Hover, Look::HoverFocused}) {
            button.widget->StyleOf(state).foreground = look.colour;
        }
    }
    RedrawNodeTree(button);
}

void ShowModePicture(Style style, Picture ModeLook::*picture, TransitionMode transition) {
    auto* image = BriskNode(style).WidgetAs<CTransitionImage>();
    if (!image) return;
    image->SetMode(transition);
    image->SetTransitionImage(static_cast<uint16_t>(LookOf(gTuningMode).*picture));
    if (!gModeWasTurned || !gShownTuningMode) return;
    image->SetOutgoingImage(static_cast<uint16_t>(LookOf(*gShownTuningMode).*picture));
    image->StartTransition();
}

void TurnTo(TuningMode mode) {
    // The pictures and the arrows cannot hold the focus, so it comes back to the mode's button after a dialog.
    gCurrentFocus = &BriskNode(Style::ModeButton).model;
    gTuningMode = mode;
    gModeWasTurned = true;
    UpdateTuningCarousel();
}

}  // namespace

TuningMode ChosenTuningMode() { return gTuningMode; }

Str TuningModeName(TuningMode mode) { return LookOf(mode).name; }

void ReadTuningMode() { gTuningMode = GetTuningMode().value_or(gTuningMode); }

void ResetTuningCarousel() {
    gShownTuningMode.reset();
    gModeWasTurned = false;
    ReadTuningMode();
}

void UpdateTuningCarousel() {
    if (gShownTuningMode == gTuningMode) return;
    ShowModeName(LookOf(gTuningMode));
    ShowModePicture(Style::TuningBars, &ModeLook::bars, TransitionMode::Wipe);
    ShowModePicture(Style::TuningDial, &ModeLook::dial, TransitionMode::Slide);
    gShownTuningMode = gTuningMode;
}

void OnTuningPrevious() {
    const bool first = gTuningMode == TuningMode::PowerSaving;
    TurnTo(first ? TuningMode::Optimal : static_cast<TuningMode>(static_cast<uint8_t>(gTuningMode) - 1));
}

void OnTuningNext() {
    const bool last = gTuningMode >= TuningMode::Optimal;
    TurnTo(last ? TuningMode::PowerSaving : static_cast<TuningMode>(static_cast<uint8_t>(gTuningMode) + 1));
}
