// Finds what changed in the engine after a commit or a tick, and marks the nodes that show it.
#pragma once

#include "frontend/pages/page_node.h"

// Re-evaluates the conditions and values of an engine page's rows.
void ReevaluatePageRows(PageNode* page);

// After a commit: the same for the page on the screen, which is then redrawn.
void RefreshCurrentPage();

// Works out the texts of every page again, as a new language needs.
void RefreshBriskPanels();

// The same for the two mode pages, the fan page and the tree map only.
void RefreshOpenPanels();

// Takes over the language that the language variable names. True when it is another one.
bool AdoptStoredLanguage();

// Marks the edit boxes of a subtree for new ranges and values.
void UpdateDependentRows(PageNode& node);

// Page ticks between two looks at a live reading.
inline constexpr uint8_t kReadingRefreshTicks = 3;

// Page ticks between two refreshes of a node's control; 0 for never.
uint8_t RefreshTicks(const WidgetBinding& model);

// One tick of the periodic refresh. True when something needs redrawing.
bool RefreshPageState(PageNode& node);

extern bool gCommitRefreshActive;  // Keeps the live-value columns still during a commit.
