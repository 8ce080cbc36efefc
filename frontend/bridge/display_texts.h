// What a node's widget is given to show: its value, and the choices or bounds that go with it.
#pragma once

#include "engine/forms/options.h"
#include "frontend/pages/page_node.h"

WidgetData BuildOptionList(PageNode& node);

// Empty when there is nothing to show. Showing a one-of whose value is none of its options repairs that value.
WidgetValue BuildControlTexts(WidgetBinding& model);

// The help line of a row or of anything else that is bound to a control.
std::u16string ControlHelpText(const WidgetBinding& model);

DisplayForm DisplayFormOf(const ControlRecord& numeric);

// An ordered list's entries in the order in which the value stores them. A value that is no option, such as the 0 that
// ends a list shorter than its room, shows no entry.
ControlOptions OrderedEntries(const ControlRecord& list, ByteView stored);

// Of any statement; the engine's GetPromptToken knows questions only.
uint16_t PromptTokenOf(const ControlRecord& control);
