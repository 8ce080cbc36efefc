// The progress window that other drivers drive while setup is open.
#pragma once

#include "uefi/vendor/post_services.h"

// The percentage that every ModelCode::ProgressBar shows.
extern uint32_t gProgressValue;

// Stands in for the engine's RunProgressWindow during a visit.
RunProgressWindowFn GuiProgressCallback;
