// What the opcodes in a question's scope add to its control record: width, defaults, flags and storage.
#pragma once

#include "engine/forms/parse/var_stores.h"

// The control has its IFR, condition, handle and question id.
void ReadQuestionScope(ControlRecord& control, VarStoreBindings& stores);

ControlType GetCheckboxControlType(IfrOp checkbox);
