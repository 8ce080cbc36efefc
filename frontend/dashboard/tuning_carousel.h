// The dashboard's carousel of system tuning modes. Its choice is stored when the page is left or setup is saved.
#pragma once

#include "frontend/board_info/tuning_mode.h"
#include "frontend/pages/page_node.h"

TuningMode ChosenTuningMode();
Str TuningModeName(TuningMode mode);

// Chooses the mode that the settings hold.
void ReadTuningMode();

// For a new page, which shows no mode yet.
void ResetTuningCarousel();

// Shows the chosen mode; a change from the one shown is animated.
void UpdateTuningCarousel();

void OnTuningPrevious();
void OnTuningNext();
