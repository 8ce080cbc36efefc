// A long row list of a page makes the widgets of only the rows near its window. Each other row keeps its place with a
// bare view of the row's height, its stand-in, and far from the window the rows of a block share one as high as all of
// them, so that the list scrolls, pages and shows its bar as with every row made.
#pragma once

#include "frontend/pages/page_node.h"

// A page's row list so long that its rows are made as they come near the window, and given back as they leave.
bool IsWindowedRowList(const PageNode& node);
// Whether a row list of that many rows is one.
bool IsWindowedRowCount(size_t rows);

// Works out the row's shape from the nodes below it while it has them. A row keeps its shape when it lets them go.
void NoteRowShape(PageNode& row);

// Makes the rows of a row list that are within reach of its window, of the focus and of the wanted view (a row's view
// or stand-in), gives back those far from all three, and gives every other row a stand-in. A list that is not windowed
// makes, in its place, each row that has no widgets: one that had a stand-in while the list was long, or a new one.
void KeepRowsInReach(PageNode& list, const CView* wanted = nullptr);

// Shows or hides the stand-ins of rows whose conditions may have changed, as their widgets would be.
void RefreshStandIns(PageNode& list);

// Makes the row, and those around it, if it has only a stand-in, so that it can take the focus.
void BringRowIntoReach(PageNode& row);

// The list's widget is let go of, and must not call back.
void ForgetRowWindow(PageNode& list);
