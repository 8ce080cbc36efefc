// The favourites editor: every setting as a tree, beside the list of shortcuts.
#pragma once

#include "frontend/pages/page_node.h"

extern PageNode* gTreeMapPage;

void BuildTreeMap();

// The handler of the header button (ModelCode::HoverButton), and F3.
void OnFavouritesButton(WidgetBinding& button, NodeEvent event);
void OnFavouritesKey();
