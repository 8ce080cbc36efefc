// The function keys of the graphical setup. Buttons that mean the same call these handlers too.
#pragma once

#include "uefi/vendor/key_code_input.h"

void DispatchGuiHotKey(const KeyRecord& key);

void OnHelpKey();
void OnLoadPreviousKey();
void OnLoadDefaultsKey();
void OnSaveReviewKey();
void OnEscapeKey();
