// The rows of Advanced Mode's pages. BuildPageItemList is declared in engine/front_end.h.
#pragma once

#include "engine/front_end.h"
#include "frontend/pages/page_node.h"

// False for a page that is removed, or that the board keeps out of sight.
bool IsPageOffered(const PageRecord& page);

// Appends the empty list that takes a page's rows.
PageNode& AppendRowList(PageNode& pageNode);

// Appends a control's row, with its prompt and its value. Apply the row styles afterwards.
PageNode& AppendControlRow(PageNode& body, ControlRecord& control);
// Appends the nodes below a control's row: its prompt, its value, and what else its kind shows.
void AppendRowParts(PageNode& row, ControlRecord& control);

void ApplyRowStyles(PageNode& tree);
