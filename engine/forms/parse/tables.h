// Adding to and taking from the merged tables.
#pragma once

#include "engine/forms/records.h"

// The tables become the setup-data blob's again, with pages that have no controls.
void ResetTables();

// The index of an equal record, which is added when there is none.
uint16_t GetFormSetIndex(const FormSetRecord& formSet);

// Gives a page, still without controls, a place in the list: that of a page with the same form id and as many
// controls whose removal is pending, else a new one. Returns its number.
uint16_t ClaimPage(const PageRecord& page, size_t controlCount);

// Keeps a control for the life of the engine data. It may take the place of a removed control of the same shape.
ControlRecord* AddControlRecord(ControlRecord control);
// Also connects the control to its refresh event group, if it names one.
void AddControlToPage(PageRecord& page, ControlRecord control);

// The first phase of a removal: the page and its controls stay in memory, but belong to no form set.
void RetirePage(PageRecord& page);

// Lists a page on the root page. `link` supplies the entry's IFR, when it has any.
void AddRootEntry(const PageRecord& page, ControlRecord link = {});
// Counts an entry that the blob's root page already has.
void CountRootEntry();

// Closes the events through which drivers ask for their questions to be refreshed.
void CloseRefreshEvents();
