// Which class shows which type of control in the browser.
#pragma once

#include <memory>

#include "engine/text/controls/control_object.h"

/// Null for a record that is not shown, such as a check or a rule.
std::unique_ptr<ControlObject> CreateControl(const ControlRecord& record);
