// The ATA security feature of one drive, as a platform driver offers it, and the variable behind the setup page.
#pragma once

#include "uefi/types.h"

constexpr size_t kDrivePasswordLength = 32;

enum class DrivePasswordKind : uint16_t { User = 0, Master = 1 };

enum class DriveBus : uint32_t { Ide = 0, Ahci = 1, Nvme = 2 };

// The leading part of the driver's own record of the drive.
struct DriveSecurityContext {
    char16_t model[40];  // Padded with blanks, not terminated.
};

struct DriveSecurityProtocol {
    static constexpr EFI_GUID kGuid = "F4F63529-281E-4040-A313-C1D6766384BE"_guid;

    // Bits of the security status.
    static constexpr uint16_t kSupported = 0x01;
    static constexpr uint16_t kEnabled = 0x02;
    static constexpr uint16_t kLocked = 0x04;
    static constexpr uint16_t kFrozen = 0x08;
    static constexpr uint16_t kCountExpired = 0x10;

    // Bits of the password flags.
    static constexpr uint32_t kMasterPasswordAllowed = 1u << 16;
    static constexpr uint32_t kUserPasswordAllowed = 1u << 17;

    // Passwords are ASCII, zero-filled to kDrivePasswordLength bytes and a terminator.
    EFI_STATUS (*GetSecurityStatus)(DriveSecurityProtocol* self, uint16_t* status);
    EFI_STATUS(*SetPassword)
    (DriveSecurityProtocol* self, DrivePasswordKind kind, const char* password, uint16_t revision);
    EFI_STATUS (*Unlock)(DriveSecurityProtocol* self, DrivePasswordKind kind, const char* password);
    EFI_STATUS (*DisablePassword)(DriveSecurityProtocol* self, DrivePasswordKind kind, const char* password);
    EFI_STATUS (*FreezeLock)(DriveSecurityProtocol* self);
    void* unusedOperation;
    EFI_STATUS (*GetPasswordFlags)(DriveSecurityProtocol* self, uint32_t* flags);
    const DriveSecurityContext* context;
    DriveBus bus;
    // Filled in by the engine.
    const uint16_t* engineDriveCount;
    const void* engineDriveTable;
};

// Installed by the platform on a drive that is ready to be checked.
constexpr EFI_GUID kDriveSecurityNotifyGuid = "AD77AE29-4C20-4FDD-8504-8176619B676A"_guid;
// Installed by the engine: on each drive that it has checked, and on a handle of its own after every check.
constexpr EFI_GUID kDriveSecurityDoneGuid = "1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376"_guid;
constexpr EFI_GUID kDriveSecurityCheckedGuid = "6DE538E4-E391-4881-806C-C8F966FBEE35"_guid;

constexpr EFI_GUID kDrivePasswordPromptStartGuid = "8E8D584A-6E32-44BF-B96E-1D2707C4EB5C"_guid;
constexpr EFI_GUID kDrivePasswordPromptEndGuid = "E22AF903-FD6F-4D22-94CE-F849C614C345"_guid;

// The variable IDESecDev. All but the count describes the drive selected on the setup page, as 0 or 1.
struct DriveSecurityState {
    static constexpr const char16_t* kName = u"IDESecDev";
    static constexpr EFI_GUID kGuid = "3DD0DE67-02D7-4129-914A-9F377CC34B0D"_guid;

    uint16_t driveCount;
    uint16_t supported;
    uint16_t enabled;
    uint16_t locked;
    uint16_t frozen;
    uint16_t userPasswordAllowed;
    uint16_t masterPasswordAllowed;
    uint16_t passwordControlsRefused;
    // The storage that the page's password questions name; passwords go to the drive, never here.
    char16_t userPassword[kDrivePasswordLength];
    char16_t masterPassword[kDrivePasswordLength];
};
static_assert(sizeof(DriveSecurityState) == 144 && offsetof(DriveSecurityState, userPassword) == 16);
