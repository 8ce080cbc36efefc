// Hosts another driver's input tool in a window. Editors open and close it through gui/widgets/widget_host.h.
#pragma once

#include <cstdint>

#include "uefi/types.h"

// Finds the tool, hands it its graphics output and pointer, and makes the window.
EFI_STATUS AttachHostedWindow();

// Stops the tool and forgets it and its window, at the end of a visit.
void DetachHostedWindow();

bool IsHostedWindowVisible();
void ShowHostedWindow();
void BringHostedWindowToFront();

// Shows the window when the tool is hidden, and hides it when it is visible. Editing does not close what this opened.
EFI_STATUS HideHostedWindowView();

// To be called with every pointer report. True when the point belongs to the tool.
bool RouteHostedPointer(int32_t x, int32_t y);
