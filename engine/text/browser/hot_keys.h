// The function keys of the browser, and the areas of its screen that answer a click.
#pragma once

#include "engine/text/action_source.h"

class ApplicationObject;

bool IsGuiHotKey(const KeyRecord& key);

/// Each runs the handler that the action asks for; false when there is none.
bool HandleHotKey(const Action& action);
bool HandleHotClick(ApplicationObject& application, const Action& action);
