// The popup that boots one entry of the boot-now list without leaving setup.
#pragma once

void OpenBootMenu();

// Closes any popup by showing the current page again, without a focus.
void ClosePopupPage();
