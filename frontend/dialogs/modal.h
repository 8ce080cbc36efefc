// Runs a page as a dialog that the caller waits for. Dialogs may nest.
#pragma once

#include "frontend/pages/page_node.h"

// A dialog is waiting for its answer. Hot keys other than the screenshot rest meanwhile.
extern bool gDialogModal;

// Shows the page and returns after EndDialog, or Escape on a Popup root. The dialog that was open before, or else the
// current page, is then shown again.
void RunDialog(PageNode* page, WidgetBinding* focus = nullptr);

// Ends the innermost RunDialog after this pass of the event loop.
void EndDialog();

// EndDialog while a dialog is waiting, and ShowCurrentPage otherwise.
void CloseDialog();

// Runs one pass of the event loop, so that long work can keep the screen current.
void RunProgressPass();
