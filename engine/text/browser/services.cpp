#include "engine/text/browser/services.h"

bool gBrowserDrainActive = false;

bool PageBrowserExists() { return false; }
const PageRecord* PageBrowserCurrentPage() { return nullptr; }
void RedrawPageBrowser() {}
void AbandonPageBrowserEdit() {}
void ShutDownPageBrowser(bool) {}
void InstallGuiDateTimeMethods() {}
