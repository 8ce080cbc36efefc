// The panel in which any password question is set, changed or cleared.
#pragma once

#include "frontend/pages/page_node.h"

void OpenPasswordPanel(const ControlRecord& question);

// Opens the panel, empty, for the question that it was last opened for.
void ReopenPasswordPanel();

// Clears that question's password; the current one has been checked.
void ClearConfirmedPassword();

// A password field reports each key before it takes it. The field only shows a mask: the text is kept here.
void TypePasswordChar(const WidgetBinding& field, WidgetEvent& key);

// Wipes whatever was typed.
void ClearPasswordFields();
