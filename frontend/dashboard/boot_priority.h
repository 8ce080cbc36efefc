// The dashboard's boot priority list, which is rearranged by dragging.
#pragma once

#include "frontend/pages/page_node.h"

// Lists each visible option of the current boot order anew. The list's widget is made again when the page is shown,
// and ShowBootPriorityItems then makes the items near its window.
void BuildBootPriorityItems();
void ShowBootPriorityItems();

// Gives back the items and the list of options when the dashboard is left.
void ReleaseBootPriorityItems();

// Moves the dragged order, if there is one, into the engine's current BootOrder.
void StoreBootOrder();

void OnBootPriorityList(WidgetBinding& list, NodeEvent event);

// Gives the list the whole right column, or takes it back.
void OnSwitchAll(WidgetBinding& button);
void ResetBootPriorityPanel();
