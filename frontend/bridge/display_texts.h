// What a node's widget is given to show: its value, and the choices or bounds that go with it.
#pragma once

#include "frontend/pages/page_node.h"

WidgetData BuildOptionList(PageNode& node);

// Empty when there is nothing to show. Showing a one-of whose value is none of its options repairs that value.
WidgetValue BuildControlTexts(WidgetBinding& model);

// The help line of a row or of anything else that is bound to a control.
std::u16string ControlHelpText(const WidgetBinding& model);

DisplayForm DisplayFormOf(const ControlRecord& numeric);

// Of any statement; the engine's GetPromptToken knows questions only.
uint16_t PromptTokenOf(const ControlRecord& control);
