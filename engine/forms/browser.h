// The engine as the platform's form browser.
#pragma once

#include "uefi/protocol/form_browser2.h"

extern EFI_FORM_BROWSER2_PROTOCOL gFormBrowser;

// Removes the first form browser that is installed, whoever's it is.
void UninstallOtherFormBrowser();
