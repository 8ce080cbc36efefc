// One visit to the graphical setup.
#pragma once

#include "uefi/types.h"

extern bool gOmitHeaderImage;

// Builds the engine's data and the pages, unless this visit already has, and shows Advanced Mode.
void StartSetupSession();

// Ends the visit after this pass of the main loop.
void QuitSession();
