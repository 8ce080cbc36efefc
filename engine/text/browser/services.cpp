#include "engine/text/browser/services.h"

#include "engine/text/screen.h"

bool gBrowserDrainActive = false;

bool PageBrowserExists() { return false; }
const PageRecord* PageBrowserCurrentPage() { return nullptr; }
void RedrawPageBrowser() {}
void AbandonPageBrowserEdit() {}
void ShutDownPageBrowser(bool) {}
void InstallGuiDateTimeMethods() {}
void SetTextLayoutMetrics() { SelectTextMode(); }
