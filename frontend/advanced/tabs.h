// Advanced Mode's tab bar, and the switching of the page below it. SwitchToTab is declared in engine/front_end.h.
#pragma once

#include "engine/front_end.h"
#include "frontend/pages/page_node.h"

extern uint16_t gLastFormId;  // Of the page in the page area.

// While pages are opened from the favourites tab, going back leads there and not to a page's parent.
enum class TreeStep : uint8_t { Forward, Back, Stay };
extern bool gTreeNavigation;
extern uint8_t gTreeBackDepth;  // Page switches between the favourites and the page shown.
extern TreeStep gTreeBackStep;  // How the next switch counts.

// The pages that get a tab, in order.
std::vector<PageRecord*> TopLevelPages();
// False for the pages right below the root form.
bool HasParentPage(const PageRecord& page);
const PageRecord& TopLevelAncestor(const PageRecord& page);

// A button that shows a page's title.
PageNode& AppendTabButton(PageNode& parent, const PageRecord& page, NodeId style, NodeHandler handler);

void BuildTabBar();

// After the session has read every store from its driver: entering a form set reads its stores again only once the
// user has done something since.
void NoteStoresLoaded();

// The node that holds the page nodes.
PageNode* PageArea();

// Gives one more page its widgets ahead of time, so that its tab opens without delay. False when every page has them.
bool PrepareNextPage();

// The node of a page whose rows are built, by page number and by form id.
PageNode* FindTabNode(uint16_t pageNumber);
PageNode* FindTabPage(uint16_t formId);

// Marks a tab as the selected one and opens its page, without animation.
void FocusTabButton(uint16_t formId);

// Shows gAdvancedPage on a tab, or on the first when there is no such tab.
void ShowAdvancedPageOnTab(uint16_t formId);

// The button of the selected tab. Focusing it opens the tab's page again, and the focus goes on to that page's row.
WidgetBinding* SelectedTab();

// Gives the tab with that form id the look of the chosen one, and makes it the one from which the arrows move on.
void MarkSelectedTab(PageNode& tabs, uint16_t formId);

// Back to the favourites when the page was opened from there, and else to its parent.
void SwitchToParentPage(const PageRecord& page);

// Focuses the first widget of a row that can take the focus, and scrolls it into view. False when there is none.
bool FocusRow(PageNode& row);

// The row of a control on a page, by the control's two keys.
PageNode* FindRow(PageNode& page, uint16_t key, uint16_t subKey);

// Opens the page that a tab remembers, and slides it in unless the user has turned animation off.
void OpenTab(WidgetBinding& tab);
