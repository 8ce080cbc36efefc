// The few texts that widgets show of their own accord. The application above them defines the function.
#pragma once

#include <string>

#include "resources/string_ids.h"

// In the current language.
std::u16string WidgetText(Str id);
