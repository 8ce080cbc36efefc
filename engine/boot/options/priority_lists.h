// Fills the placeholder one-of questions of the forms with the boot options, drivers, legacy devices or languages.
#pragma once

#include <string>
#include <vector>

#include "uefi/types.h"

struct ControlRecord;

// Each points the control at a new copy of its IFR. `preselected` is an index into the table or the group.
// The boot and the driver lists are made once and shared by the rows that offer them, until RenewPriorityLists: a
// row's own preselected option is then not marked.
void BuildBootPriorityOneOf(ControlRecord& control, size_t preselected);
void BuildDriverPriorityOneOf(ControlRecord& control, size_t preselected);
// The next list built reads the options and their names again. Call it before the rows of a list are made.
void RenewPriorityLists();
void BuildLegacyGroupOneOf(ControlRecord& control, size_t preselected);
void BuildLanguageOneOf(ControlRecord& control);

// The token of an option's name in that package; it is reused for as long as the same package is asked for.
uint16_t GetBootOptionNameToken(EFI_HII_HANDLE handle, size_t tableIndex);
uint16_t GetDriverOptionNameToken(EFI_HII_HANDLE handle, size_t tableIndex);

// The codes of a list such as "en-US;fr-FR", without empty ones.
std::vector<std::string> SplitLanguageCodes(std::string_view list);

// Fills gLanguages from PlatformLangCodes.
void BuildLanguageTable();
