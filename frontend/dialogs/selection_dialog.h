// The dialog in which the user picks one entry of a list for the engine or another driver.
#pragma once

#include "uefi/vendor/post_services.h"

// An item with this label is left out.
inline constexpr uint16_t kNotOfferedToken = 1;

// Stands in for the engine's ShowSelectionMenu during a visit. EFI_UNSUPPORTED when nothing was chosen.
ShowSelectionMenuFn GuiSelectionMenu;
