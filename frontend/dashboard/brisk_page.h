// BRISK Mode: the one-screen dashboard.
#pragma once

#include "frontend/pages/page_node.h"

extern PageNode* gBriskPage;

// Fills the information texts and builds the page. Once a session, after InitBoardInfo.
void EnterBriskMode();

// Writes the board, module and storage lines again, as after a change of language.
void RewriteFixedTexts();

// Brings the panels up to date and shows the page.
void RefreshBriskMode();

// Keeps what was chosen on the page and shows Advanced Mode.
void LeaveBriskMode();

// Puts the tuning mode and the dragged boot order into the engine's current values.
void StoreDashboardEdits();

// Makes the panels show the defaults that were just loaded.
void ReloadDashboardAfterDefaults();

// F8: the boot menu, while the dashboard is shown.
void OnBootMenuKey();
