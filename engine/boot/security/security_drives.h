// The table of drives that have the ATA security feature, and the password commands sent to them.
#pragma once

#include <span>
#include <string_view>

#include "uefi/base/bytes.h"
#include "uefi/vendor/drive_security.h"

// A password as a drive takes it: upper-case ASCII, zero-filled. It leaves no copy behind.
struct DrivePassword {
    DrivePassword() = default;
    explicit DrivePassword(std::u16string_view typed);
    DrivePassword(const DrivePassword&) = default;
    DrivePassword& operator=(const DrivePassword&) = default;
    ~DrivePassword() { Wipe(MutableBytesOf(text)); }

    char text[kDrivePasswordLength + 1] = {};
};

// The drives' driver is given the table, in this layout.
struct DriveSecurityRecord {
    DriveSecurityProtocol* drive = nullptr;
    EFI_HII_HANDLE hiiHandle = nullptr;
    uint16_t modelToken = 0;
    uint16_t nameToken = 0;
    bool locked = false;
    bool unlockedByUser = false;
    bool prompted = false;
    DrivePassword password = {};  // The one that unlocked it; clearing the password needs it.
    EFI_HANDLE handle = nullptr;

    // Nothing when the drive does not answer.
    std::optional<uint16_t> Status() const;
};

// Brings the table up to date with the handle database. A drive that was listed before keeps its record.
std::span<DriveSecurityRecord> EnumerateSecurityDrives();

// Null when there is no such drive.
DriveSecurityRecord* GetSecurityDrive(size_t index);

// EFI_ACCESS_DENIED for a wrong password.
EFI_STATUS UnlockDrive(DriveSecurityRecord& record, DrivePasswordKind kind, std::u16string_view text);

// An empty text clears the password.
EFI_STATUS SetDrivePassword(size_t index, DrivePasswordKind kind, std::u16string_view text);
