// What ends or resets an edit: save, discard and loading defaults.
#pragma once

#include "engine/values/variables.h"

struct MessageRecord;

extern bool gResetRequired;  // The system is reset when setup ends.
extern bool gChangesSaved;
extern bool gLoadingDefaults;

// Parses the forms, opens them with their drivers and builds the default and the current values.
EFI_STATUS BuildSetupData();
// Before a form set is shown again: what its driver holds now in each store the user has not edited, as a driver may
// change its state after setup has loaded it (a network driver's address comes some seconds after the start).
void ReadFormSetStoresAgain(EFI_HII_HANDLE handle);
// A store that its driver filled in while its forms opened holds more than the driver gives back for it: a discard
// brings back what setup loaded or saved last, not what the driver answers.
bool WasSetAsFormsOpened(uint32_t index);
// The same outside a setup visit, in order to create the engine's own variable.
EFI_STATUS PrepareSetupData();

// False when the user declined, a check failed or a changed value could not be written.
bool SaveChanges(const MessageRecord* confirmation = nullptr);
bool SaveChangesConfirmed();

// False when the user declined.
bool DiscardChanges(bool confirm = false);
bool DiscardAndExit();

void LoadDefaults(const ValueCache& defaults, const MessageRecord* confirmation = nullptr);
