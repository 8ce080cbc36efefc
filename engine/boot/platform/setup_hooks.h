// The platform's hook functions for a setup visit.
#pragma once

#include <optional>

#include "uefi/base/bytes.h"

void NotifySetupEntryProtocol();
void ApplyPageVisibilityTables();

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
