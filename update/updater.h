// The firmware updater's own entry and exit. frontend/updater.h declares the ways in.
#pragma once

#include "frontend/updater.h"

/// Asks, and goes back to the page that was current at the entry. In recovery there is none, so the system resets.
void BriskFlash_Leave();
