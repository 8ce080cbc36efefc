// The list of languages that drops from the language button of either mode page.
#pragma once

#include "frontend/pages/page_node.h"

extern PageNode* gLanguagePopup;

void OpenLanguagePopup();

// The handler of a language button (ModelCode::HoverButton): its tooltip, and the popup right below it.
void OnLanguageButton(WidgetBinding& button, NodeEvent event);
