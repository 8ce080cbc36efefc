// What a driver may ask of the browser when its callback returns.
#pragma once

#include "uefi/protocol/hii_config_access.h"

// Applies to the front end's current page.
void ProcessBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request);

// Tells the user that the settings of a form set could not be stored, and that the edits are still there.
void ReportUnsavedFormSet(EFI_HII_HANDLE handle);

// Stores, or takes back, the values of a page's questions and of the pages that it links to; no others.
EFI_STATUS SubmitPageValues(uint16_t page);
void DiscardPageValues(uint16_t page);
