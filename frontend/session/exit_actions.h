// What the buttons of the confirmation box do: save, discard, load defaults, leave.
#pragma once

#include <vector>

#include "frontend/dialogs/confirm_box.h"
#include "resources/string_ids.h"

void RunConfirmedAction(ConfirmAction action);
void CancelConfirmedAction(ConfirmAction action);

// The things that a save stores besides the settings. A full variable store refuses each on its own, and what it took
// stays stored.
class RefusedParts {
public:
    void Note(Str part, EFI_STATUS status);
    // Tells the user which were refused, all in one message; false when there were any.
    bool Report() const;

private:
    std::vector<Str> parts_;
};

// Stores every edit, the dashboard's and the front page's too. When a form refuses or the settings cannot be written,
// the user is told, the edits stay, and the result is false. A refused panel order is noted.
bool SaveEverything(RefusedParts& refused);

// Ends the visit once the parts are all stored; otherwise the user is told, and the visit goes on.
void LeaveUnlessRefused(const RefusedParts& refused);

// The dashboard is the current page, and a save stores its own edits too.
bool IsOnDashboard();

// Takes the current language as the one to return to when Advanced Mode is left without saving.
void RememberSavedLanguage();
