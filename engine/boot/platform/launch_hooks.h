// The platform's hook functions around a legacy or a UEFI boot.
#pragma once

#include "uefi/types.h"

// Marks the boot as the user's choice, then boots the chosen boot-now entry.
void SetBbsPopupCalled();

void ClearLegacyRegionHook();
void DeleteLastBoot();

// Lets the legacy BIOS try the other devices of the current group.
void ExpandBootCurrentBbs();

// Has the ACPI and SMBIOS entry points copied to the legacy region.
EFI_STATUS ReportBootTablesHook();

void NotifyBeforeBootProtocol();
void NotifyAfterBootProtocol();
void StartDirectOsLoader();
