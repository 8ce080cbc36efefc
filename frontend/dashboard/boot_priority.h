// The dashboard's boot priority list, which is rearranged by dragging.
#pragma once

#include "frontend/pages/page_node.h"

// Replaces the list's items by one for each visible option of the current boot order.
void BuildBootPriorityItems();

// Moves the dragged order, if there is one, into the engine's current BootOrder.
void StoreBootOrder();

void OnBootPriorityList(WidgetBinding& list);

// Gives the list the whole right column, or takes it back.
void OnSwitchAll(WidgetBinding& button);
void ResetBootPriorityPanel();
