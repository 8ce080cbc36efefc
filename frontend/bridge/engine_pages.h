// Finds the engine's pages and moves between them.
#pragma once

#include "frontend/pages/page_node.h"

// Form ids of the board's main form set that the front end knows.
inline constexpr uint16_t kRootFormId = 10001;
inline constexpr uint16_t kFavouritesFormId = 10003;
inline constexpr uint16_t kStartFormId = 10004;
inline constexpr uint16_t kNeverShownFormId = 10005;
inline constexpr uint16_t kMonitorFormId = 10013;

// The root form's page number; its children are the tabs.
inline constexpr uint16_t kRootPageNumber = 1;

// A page of the board's main form set, or null.
PageRecord* FindPageByKey(uint16_t formId);
PageRecord* FindPageByFormId(uint16_t formId, const EFI_GUID& formSet);

// The one-ofs through which a boot or driver option is deleted.
bool IsDeleteOptionQuestion(const ControlRecord& control);

// The titles from the top page down to this one, joined by backslashes.
std::u16string BuildPagePathTitle(uint16_t pageNumber);

void ShowEnginePage(PageNode& page);
void ShowEnginePageByKey(uint16_t pageNumber);

// Escape on Advanced Mode: one page up, or the question whether to leave.
void StepBackOrAskToExit();
