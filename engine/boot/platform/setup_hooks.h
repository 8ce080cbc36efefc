// The platform's hook functions for a setup visit.
#pragma once

#include <optional>

#include "uefi/base/bytes.h"

struct PageRecord;

void NotifySetupEntryProtocol();

struct PageMatch {
    EFI_GUID formSet = {};
    uint16_t formId = 0;
    EFI_HII_HANDLE handle = nullptr;  // Null matches any.

    bool Matches(const PageRecord& page) const;
};

void ApplyPageVisibilityTables();
// The pages that it puts below the root page, in the order of their tabs; empty until it has run.
std::span<const PageMatch> PageVisibilityList();

// Arranges for the CSM settings to be brought in line with Secure Boot when a save starts.
void CheckVideoForCsm();

void CountSetupUpdate();

// Keep the processor settings as they were when setup started, each for its own processor family.
void SetCpuFamilyFlag();
void SetCpuFamilyFlag2();
extern std::optional<Bytes> gCpuFamilySettings;
extern std::optional<Bytes> gCpuFamilySettings2;

// Which memory controller the board has: 1 DCT, 2 and 3 the two UMC wirings.
std::optional<uint8_t> GetBoardVariant();
