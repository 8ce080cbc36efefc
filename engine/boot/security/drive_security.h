// Drives with the ATA security feature: unlocking at POST, passwords in setup, the freeze lock before a boot.
#pragma once

#include <string_view>

#include "uefi/vendor/drive_security.h"

struct ControlRecord;

// From now on every locked drive that appears is asked for its password. Never needs the screen restored.
bool StartDriveSecurityCheck();

void FreezeSecurityDrives();

// Selects the drive for the setup page and fills in its state. A missing drive leaves the state unchanged.
void ReadDriveSecurityStatus(DriveSecurityState& state, size_t driveIndex);

// The same for the variable in storage. Returns the token of the drive's name, 0 when there is no such drive.
uint16_t UpdateDriveSecurityVariable(size_t driveIndex);

// Reads the selected drive's state into the value cache.
void RefreshDriveSecurityPage();

// EFI_SUCCESS when the question has a current password to ask for and, if `unlock` is set, the text is that password.
EFI_STATUS CheckDrivePasswordEntry(const ControlRecord& control, std::u16string_view text, bool unlock);

// Sets the selected drive's password, or clears it when the text is empty. EFI_UNSUPPORTED says that this is no drive
// question, and only then may the caller store the text; any other error is to be shown.
EFI_STATUS ApplyDrivePasswordChange(const ControlRecord& control, std::u16string_view text);
