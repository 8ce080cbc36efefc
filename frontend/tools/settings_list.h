// The current settings of the board's own forms as a text that a person can read.
#pragma once

#include <string>

// A byte-order mark, a time stamp and a line "prompt [value]" for each setting. Empty when there is no setting.
std::u16string BuildShownSettingsText();
