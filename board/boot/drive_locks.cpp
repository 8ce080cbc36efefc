#include "board/boot/drive_locks.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "board/platform/boot_manager.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/base/variable.h"
#include "uefi/protocol/block_io.h"
#include "uefi/vendor/drive_security.h"

namespace board {
namespace {

constexpr int kTriesPerPowerOn = 5;

struct SecuredDisk : DriveSecurityProtocol {
    DriveSecurityContext identity;
    std::u16string variable;
    DriveLock lock;
    EFI_BLOCK_IO_PROTOCOL* blocks;
    decltype(EFI_BLOCK_IO_PROTOCOL::ReadBlocks) readBlocks;
    bool locked;
    bool frozen;
    int failures;

    uint32_t& Checksum(DrivePasswordKind kind) { return lock.checksums[kind == DrivePasswordKind::Master]; }

    EFI_STATUS Store() const {
        return WriteFirmwareOnlyVariableAs({variable, DriveLock::kGuid}, lock, kFirmwareVariable);
    }
};

std::deque<SecuredDisk> gDisks;

SecuredDisk& DiskOf(DriveSecurityProtocol* self) { return *static_cast<SecuredDisk*>(self); }

uint32_t ChecksumOf(const char* password) {
    uint32_t crc = 0;
    gBS->CalculateCrc32(password, kDrivePasswordLength, &crc);
    return crc;
}

bool Accepts(SecuredDisk& disk, DrivePasswordKind kind, const char* password) {
    if (disk.frozen || disk.failures >= kTriesPerPowerOn) return false;
    if (disk.Checksum(kind) != 0 && disk.Checksum(kind) == ChecksumOf(password)) return true;
    ++disk.failures;
    return false;
}

constexpr DriveSecurityProtocol kOperations = {
    .GetSecurityStatus =
        [](DriveSecurityProtocol* self, uint16_t* status) {
            SecuredDisk& disk = DiskOf(self);
            *status = disk.kSupported | (disk.Checksum(DrivePasswordKind::User) != 0 ? disk.kEnabled : 0) |
                      (disk.locked ? disk.kLocked : 0) | (disk.frozen ? disk.kFrozen : 0) |
                      (disk.failures >= kTriesPerPowerOn ? disk.kCountExpired : 0);
            return EFI_SUCCESS;
        },
    .SetPassword =
        [](DriveSecurityProtocol* self, DrivePasswordKind kind, const char* password, uint16_t) {
            SecuredDisk& disk = DiskOf(self);
            if (disk.locked || disk.frozen) return EFI_ACCESS_DENIED;
            disk.Checksum(kind) = ChecksumOf(password);
            return disk.Store();
        },
    .Unlock =
        [](DriveSecurityProtocol* self, DrivePasswordKind kind, const char* password) {
            if (!Accepts(DiskOf(self), kind, password)) return EFI_ACCESS_DENIED;
            DiskOf(self).locked = false;
            return EFI_SUCCESS;
        },
    // As on a real drive, either password takes the user password away.
    .DisablePassword =
        [](DriveSecurityProtocol* self, DrivePasswordKind kind, const char* password) {
            SecuredDisk& disk = DiskOf(self);
            if (disk.locked || !Accepts(disk, kind, password)) return EFI_ACCESS_DENIED;
            disk.Checksum(DrivePasswordKind::User) = 0;
            return disk.Store();
        },
    .FreezeLock =
        [](DriveSecurityProtocol* self) {
            DiskOf(self).frozen = !DiskOf(self).locked;
            return DiskOf(self).frozen ? EFI_SUCCESS : EFI_ACCESS_DENIED;
        },
    .unusedOperation = nullptr,
    .GetPasswordFlags =
        [](DriveSecurityProtocol* self, uint32_t* flags) {
            *flags = self->kUserPasswordAllowed | self->kMasterPasswordAllowed;
            return EFI_SUCCESS;
        },
    .context = nullptr,
    .bus = DriveBus::Ahci,
    .engineDriveCount = nullptr,
    .engineDriveTable = nullptr,
};

EFI_STATUS ReadUnlessLocked(EFI_BLOCK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t block, size_t size, void* buffer) {
    const SecuredDisk& disk = *std::ranges::find(gDisks, self, &SecuredDisk::blocks);
    return disk.locked ? EFI_DEVICE_ERROR : disk.readBlocks(self, mediaId, block, size, buffer);
}

void SecureDisk(EFI_HANDLE handle, EFI_DISK_INFO_PROTOCOL& info) {
    auto* blocks = ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle);
    uint32_t port = 0, device = 0;
    if (!blocks || EFI_ERROR(info.WhichIde(&info, &port, &device))) return;

    SecuredDisk& disk = gDisks.emplace_back();
    static_cast<DriveSecurityProtocol&>(disk) = kOperations;
    std::u16string model = AtaModelName(info);
    model.resize(std::size(disk.identity.model), u' ');
    std::ranges::copy(model, disk.identity.model);
    disk.context = &disk.identity;
    disk.variable = Format(u"DriveLock%d", port);
    // The drive keeps its own lock; a copy that an operating system could have written does not set one.
    disk.lock = ReadFirmwareOnlyVariableAs<DriveLock>({disk.variable, DriveLock::kGuid}).value_or(DriveLock{});
    disk.locked = disk.Checksum(DrivePasswordKind::User) != 0;
    disk.blocks = blocks;
    if (disk.locked) {
        gBS->DisconnectController(handle, nullptr, nullptr);
        disk.readBlocks = std::exchange(blocks->ReadBlocks, ReadUnlessLocked);
    }
    Install<DriveSecurityProtocol>(handle, disk);
    Install(handle, kDriveSecurityNotifyGuid, nullptr);
}

}  // namespace

void InstallDriveLocks() {
    for (const EFI_HANDLE handle : HandlesWith<EFI_DISK_INFO_PROTOCOL>()) {
        auto* info = ProtocolOn<EFI_DISK_INFO_PROTOCOL>(handle);
        if (info->Interface == EFI_DISK_INFO_AHCI_INTERFACE_GUID) SecureDisk(handle, *info);
    }
}

}  // namespace board
