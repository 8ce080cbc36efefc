// Where everything that the user does to a widget arrives.
#pragma once

#include "frontend/pages/page_node.h"

void GuiEventHandler(WidgetBinding* model, WidgetEvent& event);

// Writes a value that the user entered into the engine, and tells the control's driver.
void CommitControl(WidgetBinding& model, const WidgetValue& value);

// Does what a link's special condition asks for. True when no page is to be opened after that.
bool HandleSubmenuLink(ControlRecord& link);

// Set by a commit that changed the language, until the main loop has shown Advanced Mode anew.
extern bool gLanguageChanged;
