// Building the engine data of a setup visit from the setup-data blob and the HII database, and keeping it up to date.
#pragma once

#include <optional>

#include "engine/forms/records.h"

EFI_STATUS ParseAllFormSets();

// Drops the engine data; the tables are the setup-data blob's again.
void FreeMergedTables();

struct FormSetTitle {
    uint16_t title;
    uint16_t help;
};
std::optional<FormSetTitle> GetFormSetTitleTokens(EFI_HII_HANDLE handle);

// The live pages that stand for drivers' form sets, in the order in which the form sets were found. A form set that
// its driver updates keeps its place, whatever becomes of its page numbers.
std::vector<PageRecord*> ListDriverPages();

// Drivers add, replace and remove forms at any time. Their notices wait in a queue until the caller, at a point where
// it holds no control record on its stack, drains it.
bool IsPackageNotifyPending();
void DrainPendingPackageNotifies();
void DropPendingPackageNotifies();
