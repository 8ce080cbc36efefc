// The events that the engine announces to other drivers, each a protocol GUID installed and at once uninstalled.
#pragma once

#include "uefi/types.h"

constexpr EFI_GUID kBootFlowReadyGuid = "FEF8E123-4A35-404C-9495-DCCE763711EF"_guid;
constexpr EFI_GUID kBootWaitStartGuid = "1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D"_guid;
constexpr EFI_GUID kBootWaitEndGuid = "CAD40D6E-C871-4398-910D-2D74EE94711A"_guid;
constexpr EFI_GUID kSetupReturnedGuid = "03CCB061-CDA8-4C45-9609-ECDBCFD9E239"_guid;
constexpr EFI_GUID kFirstBootAttemptReturnedGuid = "C48D651C-9D0E-4CE7-AD39-EDD1AB836B30"_guid;

constexpr EFI_GUID kSetupSaveSignalGuid = "F7AE935C-E0CF-42C6-A634-E92D73AEB107"_guid;
constexpr EFI_GUID kSetupChangesSavedGuid = "D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1"_guid;
constexpr EFI_GUID kBootOrderChangedGuid = "1B6BC809-C986-4937-934F-1EA58622FE50"_guid;
constexpr EFI_GUID kSetupExitSignalGuid = "AD138458-C1BF-4D2A-A806-6DFDA004024F"_guid;
constexpr EFI_GUID kLoadDefaultsSignalGuid = "855FBEB3-0535-4A69-9B6C-2A90E5739707"_guid;

constexpr EFI_GUID kPasswordPromptStartGuid = "073E7E01-2611-4E85-B896-A3B6767CBA00"_guid;
constexpr EFI_GUID kPasswordPromptEndGuid = "B9B038B0-E2B6-4AAB-9435-4165ECFED032"_guid;
constexpr EFI_GUID kUserLoginGuid = "AB1404CA-4801-4208-98BF-30D521DAD4D3"_guid;
constexpr EFI_GUID kAdminLoginGuid = "541D5A75-95EE-43C7-9E5D-2394DC486249"_guid;
constexpr EFI_GUID kLoginFailedGuid = "D69240C0-DD40-4F2D-9863-4848DA6E615F"_guid;
