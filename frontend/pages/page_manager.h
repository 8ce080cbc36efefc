// Which page is on the screen, and which one dialogs return to.
#pragma once

#include "frontend/pages/page_node.h"

extern PageNode* gShownPage;  // The page last passed to ShowPage; it may be a popup.
extern bool gPageChanged;     // While set, a refresh enters every widget into the focus chain again.

// The page under the popups, and the item that gets the focus when they close. When a node is freed, those of these
// globals that point into it are cleared.
extern PageNode* gCurrentPage;
extern WidgetBinding* gCurrentFocus;

extern PageNode* gAdvancedPage;
extern WidgetBinding* gAdvancedFocus;
extern WidgetBinding* gModeFocus;  // Advanced Mode's focus while the dashboard is shown.
extern PageNode* gCurrentTabPage;  // The engine page in Advanced Mode's page area.

// Brings a page to the front and gives it the keyboard. Nothing happens for a null page.
void ShowPage(PageNode* page, WidgetBinding* focus = nullptr);

// Closes any popup: ShowPage(gCurrentPage, gCurrentFocus).
void ShowCurrentPage();

// The same, except that Advanced Mode comes back with gAdvancedFocus.
void ShowCurrentPageWithAdvancedFocus();

// Makes a page the current one and shows it.
void EnterPage(PageNode* page);

// Another driver has had the console (its callback, a tool, its own form browser) and may have drawn over setup: the
// next pass draws the whole screen again.
void RepaintWholeScreen();

// The model of the widget that has the keyboard focus, if it is on the shown page.
WidgetBinding* FocusedModel();

// Clears the globals above that point into a subtree that is going away.
void ForgetNodes(PageNode& tree);
