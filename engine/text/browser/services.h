// What the rest of the driver uses of the text-mode page browser.
#pragma once

#include "uefi/types.h"

struct PageRecord;

/// Set while a page of the browser applies pending form-set changes.
extern bool gBrowserDrainActive;

bool PageBrowserExists();
/// Null without a browser.
const PageRecord* PageBrowserCurrentPage();
void RedrawPageBrowser();
/// Asks for a redraw and ends the edit of the focused control.
void AbandonPageBrowserEdit();

/// At engine exit: destroys the browser if there is one. Inside a nested boot flow it only forgets its wish to exit.
void ShutDownPageBrowser(bool nested);

/// A member of the setup-pages hook. From then on date and numeric controls no longer draw in text mode.
void InstallGuiDateTimeMethods();

/// Selects the text mode, and the page layout that suits its width.
void SetTextLayoutMetrics();
