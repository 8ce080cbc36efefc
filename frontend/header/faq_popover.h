// The card that rises above the FAQ button of either mode page.
#pragma once

#include "frontend/pages/page_node.h"

extern PageNode* gFaqPopover;

void BuildFaqPopover();

// The handler of an FAQ button (ModelCode::HoverButton).
void OnFaqButton(WidgetBinding& button, NodeEvent event);
