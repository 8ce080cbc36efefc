// What the buttons of the confirmation box do: save, discard, load defaults, leave.
#pragma once

#include "frontend/dialogs/confirm_box.h"

void RunConfirmedAction(ConfirmAction action);
void CancelConfirmedAction(ConfirmAction action);

// Stores every edit, the dashboard's and the front page's too. When a form refuses or a write fails, the user is told,
// the edits stay, and the result is false.
bool SaveEverything();
// The dashboard is the current page, and a save stores its own edits too.
bool IsOnDashboard();

// Takes the current language as the one to return to when Advanced Mode is left without saving.
void RememberSavedLanguage();
